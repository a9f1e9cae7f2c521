#pragma once
// What the game's transport and the sandbox backend must agree on, in one place: the path table,
// the envelope and result codes, the request signature, the signing key rule, the answer records
// and the request forms of the services.
// May use: framework/json and framework/utils only: the sandbox backend builds on it too.

#include "game/net/protocol/NetUrl.h"
#include "game/net/protocol/RequestSigning.h"
#include "game/net/protocol/ServerRecords.h"
#include "game/net/protocol/ServiceForms.h"
#include "game/net/protocol/SigningKey.h"
#include "game/net/protocol/WebRet.h"
