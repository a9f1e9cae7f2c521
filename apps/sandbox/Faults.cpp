/*
 * Holds the planned faults in one map keyed by exact request path; every method locks the same
 * mutex, so faults can be changed while requests take them.
 */
#include "apps/sandbox/Faults.h"

namespace sandbox {

void FaultTable::Set(std::string path, Fault fault) {
    std::lock_guard lock(m_mutex);
    m_faults[std::move(path)] = std::move(fault);
}

void FaultTable::Clear(std::string_view path) {
    std::lock_guard lock(m_mutex);
    if (const auto it = m_faults.find(path); it != m_faults.end()) {
        m_faults.erase(it);
    }
}

void FaultTable::ClearAll() {
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

std::optional<Fault> FaultTable::Take(std::string_view path) {
    std::lock_guard lock(m_mutex);
    const auto it = m_faults.find(path);
    if (it == m_faults.end()) {
        return std::nullopt;
    }
    Fault fault = it->second;
    // The caller gets the copy made before counting: 2 drops to 1, 1 drops to 0 and removes the
    // entry, and -1 is never counted.
    if (it->second.times > 0 && --it->second.times == 0) {
        m_faults.erase(it);
    }
    return fault;
}

}  // namespace sandbox
