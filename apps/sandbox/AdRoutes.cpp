// The simulated rewarded-video network's server: one impression per completed video.
#include "apps/sandbox/AdService.h"
#include "apps/sandbox/HttpUtil.h"
#include "apps/sandbox/ServerContext.h"
#include "game/framework/json/Record.h"

namespace sandbox {

namespace {

// A unit of 64 bytes is accepted and one of 65 is refused.
constexpr std::size_t kMaxUnitBytes = 64;

void IssueImpression(ServerContext& context, const httplib::Request& req, httplib::Response& res) {
    const FormFields form = ParseForm(req.body);
    const std::string unit = Field(form, "unit");
    std::optional<std::string_view> requested;
    // A missing field leaves the request unset, whereas an empty field is passed on as an empty
    // text. The view points into form, which must therefore live until Issue has returned.
    if (const auto found = form.find("ecpm"); found != form.end()) {
        requested = found->second;
    }
    // An overlong unit and a request that Issue rejects both end as nullopt, so they share one
    // answer.
    const auto impression =
        unit.size() > kMaxUnitBytes ? std::nullopt : context.ads.Issue(unit, requested);
    if (!impression) {
        Answer(res, SandboxCode::BadRequest, "广告参数错误");
        return;
    }
    AnswerOk(res, RecordToJson(*impression));
}

}  // namespace

// The handler keeps a reference to the context, which must outlive the server's use of this route.
void RegisterAdRoutes(httplib::Server& server, ServerContext& context) {
    server.Post(kAdImpressionPath,
                Guarded(context, [&context](const httplib::Request& req, httplib::Response& res) {
                    IssueImpression(context, req, res);
                }));
}

}  // namespace sandbox
