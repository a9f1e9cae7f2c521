#pragma once
// The key-value preferences store: small text, integer and float values by key, kept between
// runs. The game reads and writes it on the main thread; Save makes the changes durable.

#include <map>
#include <string>
#include <variant>

namespace platform {

class Prefs {
public:
    virtual ~Prefs() = default;

    // A key holding a value of another kind reads as the default, as a missing key does.
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = "") const = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;

    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;

    // Writes pending changes; false when they could not be written (they stay pending).
    virtual bool Save() = 0;

    // Why the stored values could not be loaded and the store started empty; "" when they
    // loaded (or nothing was stored).
    virtual std::string LoadProblem() const { return {}; }
};

// One stored value; the kind decides which getter sees it.
using PrefValue = std::variant<int, float, std::string>;

// Values held in memory only: the store of tests, and the base of the file-backed store.
class MemoryPrefs : public Prefs {
public:
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override {
        return Get<std::string>(key, defaultValue);
    }
    int GetInt(const std::string& key, int defaultValue = 0) const override {
        return Get<int>(key, defaultValue);
    }
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override {
        return Get<float>(key, defaultValue);
    }

    void SetString(const std::string& key, const std::string& value) override { Put(key, value); }
    void SetInt(const std::string& key, int value) override { Put(key, value); }
    void SetFloat(const std::string& key, float value) override { Put(key, value); }

    bool HasKey(const std::string& key) const override { return m_values.count(key) != 0; }
    void DeleteKey(const std::string& key) override {
        if (m_values.erase(key) != 0) {
            m_dirty = true;
        }
    }

    bool Save() override {
        m_dirty = false;
        return true;
    }

    const std::map<std::string, PrefValue>& Values() const { return m_values; }
    bool IsDirty() const { return m_dirty; }

protected:
    std::map<std::string, PrefValue>& MutableValues() { return m_values; }
    void SetDirty(bool dirty) { m_dirty = dirty; }

private:
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const {
        auto it = m_values.find(key);
        if (it == m_values.end()) {
            return defaultValue;
        }
        const T* value = std::get_if<T>(&it->second);
        return value ? *value : defaultValue;
    }
    void Put(const std::string& key, PrefValue value) {
        m_values[key] = std::move(value);
        m_dirty = true;
    }

    std::map<std::string, PrefValue> m_values;
    bool m_dirty = false;
};

}  // namespace platform
