// Game API: rewards, scenes, the piggy bank, counters and withdrawals.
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
    answer.msg =
        outcome.replayed ? "重复确认" : (outcome.cents > 0 ? "奖励已发放" : "今日奖励已达上限");
    AnswerOk(res, RecordToJson(answer));
}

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

void SendWithdrawal(const WithdrawOutcome& outcome, httplib::Response& res) {
    if (!outcome.accepted) {
        Answer(res, SandboxCode::Refused, outcome.refusal);
        return;
    }
    AnswerOk(res, {{"cashAmount", CoinsToYuan(outcome.coins)}});
}

// "<random 0-2>_<random 2-4>_<slider position>", each a decimal number.
bool IsCaptchaValue(std::string_view value) {
    int parts = 0;
    std::size_t start = 0;
    while (start <= value.size()) {
        auto end = value.find('_', start);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        const auto part = value.substr(start, end - start);
        double number = 0;
        const auto [last, error] = std::from_chars(part.data(), part.data() + part.size(), number);
        if (part.empty() || error != std::errc{} || last != part.data() + part.size() ||
            !std::isfinite(number)) {
            return false;
        }
        ++parts;
        start = end + 1;
    }
    return parts == 3;
}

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

void RegisterEconomyRoutes(httplib::Server& server, ServerContext& context) {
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
                  AnswerOk(res, RecordToJson(context.options.economy.withdrawOptions));
              });
    AddSigned(server, context, "GET", NetUrl::postWithdrawAllUrl,
              [&context](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  SendWithdrawal(
                      context.store.WithdrawAll(call.userId, Field(call.query, "withdrawCode")),
                      res);
              });
    const auto create = [&context](const SignedCall& call, const httplib::Request& req,
                                   httplib::Response& res) {
        const std::string code = req.method == "POST" ? Field(call.form, "withdrawCode")
                                                      : Field(call.query, "withdrawCode");
        SendWithdrawal(context.store.WithdrawOption(call.userId, code), res);
    };
    AddSigned(server, context, "GET", NetUrl::postWithdrawUrl, create);
    AddSigned(server, context, "POST", NetUrl::postWithdrawUrl, create);
    AddSigned(server, context, "GET", NetUrl::checkCaptchaValue,
              [](const SignedCall& call, const httplib::Request&, httplib::Response& res) {
                  if (!IsCaptchaValue(Field(call.query, "captchaValue"))) {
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
                  if (!ParseInt(Field(call.query, "page"), page) ||
                      !ParseInt(Field(call.query, "size"), size)) {
                      Answer(res, SandboxCode::BadRequest, "参数错误");
                      return;
                  }
                  AnswerOk(res, RecordToJson(context.store.History(call.userId, page, size)));
              });
}

}  // namespace sandbox
