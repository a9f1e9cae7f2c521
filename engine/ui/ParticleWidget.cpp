/*
 * Turns the JSON properties of a view template widget into a configured particle system and the
 * graphic that draws it, both added to the same node. A missing property leaves the component's
 * own default in place, while malformed lists, negative amounts and unknown names raise a
 * TemplateError that begins with the caller's location text. The small parsers check and convert
 * vectors, bursts and colour keys before anything is stored from them. Playback is restarted once
 * the simulation settings are stored, and the graphic is added last.
 */
#include "engine/ui/ParticleWidget.h"

#include <map>

#include "engine/core/Node.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/ParticleGraphic.h"
#include "engine/ui/ViewTemplate.h"

namespace engine::ui {

namespace {

// [x, y] (or [x, y, z]) into a vector; z is 0 when left out.
Vector3 Vec3(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() < 2 || v.size() > 3) {
        throw TemplateError(where + ": expected [x, y]");
    }
    return {v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
}

// A time or count of exactly 0 is accepted, and an empty list gives an empty result. The bursts
// keep the template's order, which is not checked.
std::vector<fx::Burst> Bursts(const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) {
        throw TemplateError(where + ": \"bursts\" is a list of {\"time\", \"count\"}");
    }
    std::vector<fx::Burst> out;
    for (const nlohmann::json& b : list) {
        fx::Burst burst{b.at("time").get<double>(), b.at("count").get<int>()};
        if (burst.time < 0.0 || burst.count < 0) {
            throw TemplateError(where + ": a burst needs a time and a count of 0 or more");
        }
        out.push_back(burst);
    }
    return out;
}

std::vector<fx::ColorKey> ColorKeys(const nlohmann::json& list, const std::string& where) {
    if (!list.is_array()) {
        throw TemplateError(where + ": \"colorOverLife\" is a list of {\"time\", \"color\"}");
    }
    std::vector<fx::ColorKey> out;
    for (const nlohmann::json& k : list) {
        fx::ColorKey key{k.at("time").get<float>(), ViewBuilder::ParseColor(k.at("color"), where)};
        if (key.time < 0.0f || key.time > 1.0f || (!out.empty() && key.time < out.back().time)) {
            throw TemplateError(where +
                                ": colorOverLife times run from 0 to 1 in increasing order");
        }
        out.push_back(key);
    }
    return out;
}

}  // namespace

void AddParticleWidget(Node* node, const nlohmann::json& p, const std::string& where) {
    auto* ps = node->AddComponent<fx::ParticleSystem>();
    // The component's current value is the fallback, so defaults stay defined in the component
    // alone. The fallback's type also decides what the JSON value is converted to.
    ps->duration = p.value("duration", ps->duration);
    ps->looping = p.value("looping", ps->looping);
    ps->playOnAwake = p.value("playOnAwake", ps->playOnAwake);
    ps->maxParticles = p.value("maxParticles", ps->maxParticles);
    ps->emissionRate = p.value("rate", ps->emissionRate);
    ps->startLifetime = p.value("lifetime", ps->startLifetime);
    ps->startSpeed = p.value("speed", ps->startSpeed);
    ps->spreadDegrees = p.value("spread", ps->spreadDegrees);
    ps->startSize = p.value("size", ps->startSize);
    ps->startRotation = p.value("rotation", ps->startRotation);
    ps->startRotationSpread = p.value("rotationSpread", ps->startRotationSpread);
    ps->angularVelocity = p.value("angularVelocity", ps->angularVelocity);
    ps->seed = p.value("seed", ps->seed);
    // Speed, spread, rotation and angular velocity are not part of this check, so negative values
    // are accepted for them.
    if (ps->duration < 0.0 || ps->maxParticles < 0 || ps->emissionRate < 0.0f ||
        ps->startLifetime < 0.0f || ps->startSize < 0.0f) {
        throw TemplateError(where +
                            ": duration, maxParticles, rate, lifetime and size cannot be negative");
    }
    if (p.contains("bursts")) {
        ps->bursts = Bursts(p["bursts"], where);
    }
    if (p.contains("direction")) {
        ps->direction = Vec3(p["direction"], where + " direction");
    }
    if (p.contains("velocity")) {
        ps->startVelocity = Vec3(p["velocity"], where + " velocity");
    }
    if (p.contains("gravity")) {
        ps->gravity = Vec3(p["gravity"], where + " gravity");
    }
    if (p.contains("color")) {
        ps->startColor = ViewBuilder::ParseColor(p["color"], where);
    }
    if (p.contains("colorOverLife")) {
        ps->colorOverLifetime = ColorKeys(p["colorOverLife"], where);
    }
    if (p.contains("space")) {
        // Built on the first widget that names a space and reused afterwards. Names must match
        // exactly, including case.
        static const std::map<std::string, fx::SimulationSpace> spaces = {
            {"local", fx::SimulationSpace::Local}, {"world", fx::SimulationSpace::World}};
        const std::string name = p["space"].get<std::string>();
        auto it = spaces.find(name);
        if (it == spaces.end()) {
            throw TemplateError(where + ": unknown space \"" + name + "\" (local or world)");
        }
        ps->simulationSpace = it->second;
    }
    // The component started playing as it was added, before these settings: start it again
    // from the template's seed, or leave it stopped.
    ps->Stop(true);
    ps->ResetRandom();
    // On an inactive node or a disabled component the system stays stopped here, with playOnAwake
    // still set.
    if (ps->playOnAwake && ps->isActiveAndEnabled()) {
        ps->Play();
    }

    auto* graphic = node->AddComponent<ParticleGraphic>();
    // Without this key the graphic's sprite stays null, which selects its default dot.
    if (p.contains("sprite")) {
        graphic->sprite = ViewBuilder::ResolveSprite(p["sprite"].get<std::string>());
    }
}

}  // namespace engine::ui
