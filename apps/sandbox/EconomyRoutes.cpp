// Game API: rewards, scenes, the piggy bank, counters and withdrawals.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "apps/sandbox/ApiAuth.h"
#include "game/framework/json/Record.h"
#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/net/protocol/WebRet.h"

namespace sandbox {

namespace {

constexpr std::size_t kMaxTransIdLength = 128;
constexpr int kMaxHistoryPageSize = 200;

// Checks run in order: the form's shape, the ad network's signature, then the store, so nothing
// reaches the store for a malformed or unsigned impression. The signature is checked over the eCPM
// text, while the store gets the parsed number.
void ConfirmEcpm(ServerContext& context, const SignedCall& call, httplib::Response& res) {
    const std::string transId = Field(call.form, EcpmRewardForm::transId);
    const auto ecpm = ParseEcpm(Field(call.form, EcpmRewardForm::ecpm), context.options.economy);
    if (transId.empty() || transId.size() > kMaxTransIdLength || !ecpm) {
        Answer(res, SandboxCode::BadRequest, "奖励参数错误");
        return;
    }
    // Only what the ad network signed is paid: a forged or altered impression earns nothing.
    // The eCPM text is checked as sent, so "300" and "300.0" are different impressions.
    if (!context.ads.Verify(transId, Field(call.form, EcpmRewardForm::networkName),
                            Field(call.form, EcpmRewardForm::ecpm),
                            Field(call.form, EcpmRewardForm::sign))) {
        Answer(res, SandboxCode::BadImpression, "广告凭证无效");
        return;
    }
    const EcpmOutcome outcome = context.store.ConfirmEcpm(
        call.userId, transId, *ecpm, Field(call.form, EcpmRewardForm::adSlotId),
        Field(call.form, EcpmRewardForm::adType));
    if (!outcome.accepted) {
        Answer(res, SandboxCode::Refused, outcome.refusal);
        return;
    }
    SetRedRewardV2 answer;
    answer.amount = outcome.cents;
    // A repeated confirmation is a success with its own message, whatever its amount. A first
    // confirmation that credits 0 cents is also answered as a success, so the client should not
    // read 0 as an error.
    answer.msg =
        outcome.replayed ? "重复确认" : (outcome.cents > 0 ? "奖励已发放" : "今日奖励已达上限");
    AnswerOk(res, RecordToJson(answer));
}

// Builds one list holding two kinds of rows, told apart by "cash" and "withdrawal". Scene rows
// carry the fixed ratio "1" and their qualify number; gear rows carry their own ratio and 0. The
// values are positional, so they must stay in the order SceneList takes them.
std::vector<SceneList> SceneStrategy(const EconomyRules& rules) {
    std::vector<SceneList> list;
    for (const auto& scene : rules.scenes) {
        list.push_back({scene.sceneName, scene.sceneCode, scene.sceneName, "cash", scene.id,
                        scene.id, "1", scene.qualifyNum});
    }
    for (const auto& gear : rules.ratioGears) {
        list.push_back({gear.sceneName, gear.sceneCode, gear.sceneName, "withdrawal", gear.id,
                        gear.id, gear.ratio, 0});
    }
    return list;
}

void ClaimScene(ServerContext& context, const SignedCall& call, httplib::Response& res) {
    int qualify = 0;
    const std::string sceneCode = Field(call.query, "sceneCode");
    // A qualify number of 0 is let through; only text that is not a number and negative values are
    // refused here. Whether the claim is paid is for the store to decide, and its refusal text
    // goes to the client as it is.
    if (sceneCode.empty() || !ParseInt(Field(call.query, "currentQualifyNum"), qualify) ||
        qualify < 0) {
        Answer(res, SandboxCode::BadRequest, "参数错误");
        return;
    }
    const SceneOutcome outcome = context.store.ClaimScene(call.userId, sceneCode, qualify);
    if (!outcome.accepted) {
        Answer(res, SandboxCode::Refused, outcome.refusal);
        return;
    }
    AnswerOk(res, RecordToJson(SceneReward{outcome.amount}));
}

// "<random 0-2>_<random 2-4>_<slider position>", each a decimal number.
bool IsCaptchaValue(std::string_view value) {
    int parts = 0;
    std::size_t start = 0;
    // The bound is inclusive so that an empty last part is still looked at: "1_2_" ends with start
    // equal to the size, and the empty part makes it fail. An empty value fails in the same way.
    // For "1.5_3_120" the parts start at 0, 4 and 6; start then becomes 10, past the size of 9,
    // and the loop ends with three parts.
    while (start <= value.size()) {
        auto end = value.find('_', start);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        const auto part = value.substr(start, end - start);
        double number = 0;
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        // A part must be a number from its first to its last character, so "12px" fails on the end
        // pointer. from_chars reads "inf" and "nan" without an error, which is why finiteness is
        // tested separately.
        if (part.empty() || error != std::errc{} || last != part.data() + part.size() ||
            !std::isfinite(number)) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 3;
}

// Shared by both kinds of withdrawal, so they answer alike. The conflict flag is tested first: it
// is reported as a bad request, whereas an ordinary refusal gets the Refused code, and a client
// can tell the two apart.
void SendWithdrawal(const WithdrawOutcome& outcome, httplib::Response& res) {
    if (outcome.conflict) {
        Answer(res, SandboxCode::BadRequest, outcome.refusal);
        return;
    }
    if (!outcome.accepted) {
        Answer(res, SandboxCode::Refused, outcome.refusal);
        return;
    }
    // The outcome counts coins but the client expects yuan: 3000 coins are sent as 0.3.
    AnswerOk(res, {{"cashAmount", CoinsToYuan(outcome.coins)}});
}

// The client's idempotency key of a withdrawal: absent, or 8 to 64 letters, digits, "-", "_".
bool IsRequestId(std::string_view id) {
    // An empty key passes because the key is optional; a caller that requires one must test for
    // that itself.
    return id.empty() ||
           (id.size() >= 8 && id.size() <= 64 && std::all_of(id.begin(), id.end(), [](char c) {
                // Explicit ASCII ranges keep the result independent of the locale and work for
                // negative char values, which the isalnum family does not accept.
                return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '_' || c == '-';
            }));
}

constexpr const char* kRequestId = "requestId";

void WithdrawAll(ServerContext& context, const SignedCall& call, httplib::Response& res) {
    const std::string requestId = Field(call.query, kRequestId);
    // Tested before the store is called, so a request with a malformed key withdraws nothing.
    if (!IsRequestId(requestId)) {
        Answer(res, SandboxCode::BadRequest, "请求号无效");
        return;
    }
    SendWithdrawal(
        context.store.WithdrawAll(call.userId, Field(call.query, "withdrawCode"), requestId), res);
}

// One option, by GET query or POST form: "withdrawCode"; optional "index" (its 1-based position
// in the option list), "captchaValue" and "requestId".
void WithdrawOption(ServerContext& context, const SignedCall& call, const httplib::Request& req,
                    httplib::Response& res) {
    // The same handler is registered for GET and POST, and each method carries its parameters in a
    // different place. Read every parameter through this lambda, or one of the two methods will
    // miss it.
    const auto value = [&](std::string_view key) {
        return req.method == "POST" ? Field(call.form, key) : Field(call.query, key);
    };
    const std::string code = value("withdrawCode");
    const std::string requestId = value(kRequestId);
    if (code.empty() || code.size() > 32) {
        Answer(res, SandboxCode::BadRequest, "参数错误");
        return;
    }
    if (!IsRequestId(requestId)) {
        Answer(res, SandboxCode::BadRequest, "请求号无效");
        return;
    }
    const std::string indexText = value("index");
    // The index only cross-checks the code; the store is given the code alone. With the default
    // options, index 2 must come with "4002", while 0 and 4 are out of range. The range tests
    // stand before the element access, so index - 1 is a valid position when it is used.
    if (!indexText.empty()) {
        const auto& options = context.options.economy.withdrawOptions;
        int index = 0;
        if (!ParseInt(indexText, index) || index < 1 || index > static_cast<int>(options.size()) ||
            options[static_cast<std::size_t>(index - 1)].withdrawCode != code) {
            Answer(res, SandboxCode::BadRequest, "提现档位序号不符");
            return;
        }
    }
    const std::string captcha = value("captchaValue");
    // A missing value is accepted here, but one that is sent must be well formed. All these checks
    // come before the store call, so a rejected request leaves the balance alone.
    if (!captcha.empty() && !IsCaptchaValue(captcha)) {
        Answer(res, SandboxCode::BadRequest, "验证参数错误");
        return;
    }
    SendWithdrawal(context.store.WithdrawOption(call.userId, code, requestId), res);
}

// Real withdrawals come first and the configured notices only fill the places left: after 15
// withdrawals at most 5 notices follow. With no withdrawals and no notices the answer is an empty
// array, not null.
nlohmann::json PlayList(ServerContext& context) {
    constexpr int kLines = 20;
    auto list = nlohmann::json::array();
    for (const auto& line : context.store.RecentWithdrawals(kLines)) {
        list.push_back(nlohmann::json(RecordToJson(line)));
    }
    for (const auto& notice : context.notices) {
        if (list.size() >= static_cast<std::size_t>(kLines)) {
            break;
        }
        list.push_back(notice);
    }
    return list;
}

}  // namespace

// Nearly all handlers capture the context by reference, so it must outlive the server. They take
// the player from call.userId and not from a request parameter, and a new route should do the
// same.
void RegisterEconomyRoutes(httplib::Server& server, ServerContext& context) {
    // One handler serves both reward addresses, so an impression goes through the same checks and
    // the same store call whichever one the client uses.
    const auto confirm = [&context](const SignedCall& call, const httplib::Request&,
                                    httplib::Response& res) { ConfirmEcpm(context, call, res); };
    AddSigned(server, context, "POST", NetUrl::sigmobToken, confirm);
    AddSigned(server, context, "POST", NetUrl::saveAndReward, confirm);
    AddSigned(server, context, "GET", NetUrl::sceneList,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(SceneStrategy(context.options.economy)));
              });
    AddSigned(server, context, "GET", NetUrl::getSceneRewardV2,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  ClaimScene(context, call, res);
              });
    AddSigned(server, context, "GET", NetUrl::sceneGetUserCurrentRatio,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res,
                           RecordToJson(WithDrawalRate{context.store.CurrentGearId(call.userId)}));
              });
    AddSigned(server, context, "GET", NetUrl::getPiggyCoinUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, {{"coin", context.store.TakePiggy(call.userId)}});
              });
    AddSigned(
        server, context, "GET", NetUrl::getTimesAddEightieth,
        [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
            const std::string type = Field(call.query, "type");
            // A counter name needs 1 to 32 bytes. It is tested before AddDailyCounter, so a
            // refused name counts nothing.
            if (type.empty() || type.size() > 32) {
                Answer(res, SandboxCode::BadRequest, "参数错误");
                return;
            }
            AnswerOk(res,
                     RecordToJson(TimeEightieth{context.store.AddDailyCounter(call.userId, type)}));
        });
    AddSigned(server, context, "GET", NetUrl::getTimeEightieth,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, RecordToJson(TimeEightieth{context.store.DailyCounter(
                                    call.userId, Field(call.query, "type"))}));
              });
    AddSigned(server, context, "GET", NetUrl::getWithdrawDicUrl,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  // The order of this list matters: the optional "index" of a withdrawal request
                  // is a 1-based position in the same withdrawOptions, so sorting or filtering the
                  // answer would make that check fail.
                  AnswerOk(res, RecordToJson(context.options.economy.withdrawOptions));
              });
    AddSigned(server, context, "GET", NetUrl::postWithdrawAllUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  WithdrawAll(context, call, res);
              });
    const auto create = [&context](const SignedCall& call, const httplib::Request& req,
                                   httplib::Response& res) {
        WithdrawOption(context, call, req, res);
    };
    AddSigned(server, context, "GET", NetUrl::postWithdrawUrl, create);
    AddSigned(server, context, "POST", NetUrl::postWithdrawUrl, create);
    AddSigned(server, context, "GET", NetUrl::checkCaptchaValue,
              [](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  const std::string value = Field(call.query, "captchaValue");
                  // A missing value is a bad request, while a malformed one is answered as a
                  // failed verification that the player can retry. WithdrawOption differs: there a
                  // missing value is allowed and a malformed one is the bad request. This route
                  // stores nothing, so passing it has no effect on a later withdrawal.
                  if (value.empty()) {
                      Answer(res, SandboxCode::BadRequest, "缺少验证参数");
                      return;
                  }
                  if (!IsCaptchaValue(value)) {
                      Answer(res, SandboxCode::Refused, "验证失败，请重试");
                      return;
                  }
                  AnswerOk(res);
              });
    AddSigned(server, context, "GET", NetUrl::withdrawPlayList,
              [&context](const SignedCall&, const httplib::Request&, httplib::Response& res) {
                  AnswerOk(res, PlayList(context));
              });
    AddSigned(server, context, "GET", NetUrl::GetAccountV2WithdrawList,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  int page = 1;
                  int size = 20;
                  // Pages count from 1. Both numbers must parse before either is compared, and the
                  // upper limit on the size bounds how many records one answer can ask the store
                  // for.
                  if (!ParseInt(Field(call.query, "page"), page) ||
                      !ParseInt(Field(call.query, "size"), size) || page < 1 || size < 1 ||
                      size > kMaxHistoryPageSize) {
                      Answer(res, SandboxCode::BadRequest, "分页参数错误");
                      return;
                  }
                  AnswerOk(res, RecordToJson(context.store.History(call.userId, page, size)));
              });
}

}  // namespace sandbox
