// The withdrawal API.
#include "game/framework/utils/Tools.h"
#include "game/net/NetworkManager.h"

namespace {

void Waiting(const std::string& what) {
    Tools::Debug(GlobalEnum::DebugColor::Yellow, "not wired yet: " + what);
}

}  // namespace

void NetworkManager::GetCaptchaValue() {
    Waiting("withdrawal of the current option");
}

void NetworkManager::CheckCaptchaValue(const std::string& value) {
    (void)value;
    Waiting("slider check answer");
}

void NetworkManager::CreatWithdraw(const WithdrawRecords& option) {
    (void)option;
    Waiting("withdrawal");
}

void NetworkManager::GoToCreatWithdrawAll() {
    Waiting("withdraw-all request");
}

void NetworkManager::WithdrawError(const WithdrawRecords& option) {
    (void)option;
    Waiting("device risk check");
}

void NetworkManager::GetWithdrawalsRecord(int page, int size) {
    (void)page, (void)size;
    Waiting("withdrawal history");
}

void NetworkManager::GetWithdrawPlayList() {
    Waiting("withdrawal notice list");
}
