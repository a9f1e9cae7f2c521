#pragma once
// Local saves that could not be written (a full disk, mostly) wait here and are written again:
// with the next save of any file, every kRetrySeconds of game time while the scene's timers
// run, and when the app goes to the background (the boot calls Retry). A newer content of a
// file replaces the waiting one, so what lands is always the last thing the game saved, and
// the file on disk stays the last good one meanwhile (writes replace files in one step).
//
// The first failure after everything had landed raises OnLocalSaveFailed: the player hears of
// a run of failures once, not at every try. Once nothing waits any more the run is over.

#include <map>
#include <string>
#include <vector>

class PendingSaves {
public:
    static constexpr float kRetrySeconds = 5.0f;

    static PendingSaves& Current();

    PendingSaves() = default;
    PendingSaves(const PendingSaves&) = delete;
    PendingSaves& operator=(const PendingSaves&) = delete;

    // Replaces the file ("file://" prefix allowed) with the content through the save store's
    // files. False when it could not: the reason is logged and the content waits for a retry.
    bool Write(const std::string& path, std::string content);

    // Drops the waiting content of the file: it is being deleted and must not come back.
    void Forget(const std::string& path);

    // The preferences store reports each of its saves here (StoreBackend does it): a failed
    // one keeps the store's changes pending and is tried again with the files.
    void PrefsSaved(bool ok);

    // Writes everything that waits; true when nothing waits afterwards.
    bool Retry();

    bool Waiting() const { return !m_files.empty() || m_prefsWaiting; }
    bool Waiting(const std::string& path) const;
    // The content waiting for the file, or null: what a reader of the file should see meanwhile.
    const std::string* WaitingContent(const std::string& path) const;
    // The files whose content waits, in path order.
    std::vector<std::string> WaitingFiles() const;

private:
    void RetryTick();
    void Failed();
    void LandedIfDone();
    void StartTimer();
    void StopTimer();

    std::map<std::string, std::string> m_files;  // path -> content still to write
    bool m_prefsWaiting = false;
    bool m_told = false;  // OnLocalSaveFailed raised for the current run of failures
    bool m_retrying = false;
    bool m_timerOn = false;
};
