/*
 * Counts only the success code as ok, so a default-constructed answer (code 0) is not.
 */
#include "game/net/protocol/WebRet.h"

bool webRet::ok() const {
    return code == WebCode::Success;
}
