/*
 * Loads and stores derived files beside their sources, with loads done on the calling thread and
 * writes on a worker. A caller takes a key from KeyOf, tries LoadPicture or LoadImage with it, and
 * after an empty result reads the source and hands the outcome to SavePicture or SaveImage. Both
 * saves queue a job through Post, and Run takes the jobs in order on a single thread. The queue,
 * the busy and stopping flags and the failure count are shared between threads and guarded by
 * m_mutex.
 */
#include "game/coloring/DerivedPictureCache.h"

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/framework/utils/Tools.h"
#include "game/persistence/StoreBackend.h"

namespace {

// Accepts either separator, so "a/b\c.svg" gives "c.svg"; a path without one is returned whole.
std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void LogRefused(const std::string& path, const char* reason) {
    Tools::Debug(GlobalEnum::DebugColor::Normal,
                 std::string("derived file ignored: ") + reason + "," + path);
}

}  // namespace

DerivedPictureCache::~DerivedPictureCache() {
    {
        // Set under the lock, since otherwise the worker could test its condition, miss the
        // notification and sleep on while join waits for it.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    // No thread exists if nothing was ever posted. Otherwise the join must end before the members
    // go, because Run and the jobs use them through this.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

DerivedPictureCache& DerivedPictureCache::Current() {
    return engine::World::Current().Service<DerivedPictureCache>();
}

std::string DerivedPictureCache::PathOf(const std::string& sourcePath) {
    return sourcePath + DerivedPicture::kSuffix;
}

std::optional<DerivedPicture::SourceKey> DerivedPictureCache::KeyOf(platform::Files& files,
                                                                    const std::string& sourcePath) {
    const std::optional<platform::FileStamp> stamp = files.Stamp(sourcePath);
    if (!stamp) {
        return std::nullopt;
    }
    return DerivedPicture::SourceKey{FileNameOf(sourcePath), *stamp};
}

std::shared_ptr<SvgHead> DerivedPictureCache::LoadPicture(platform::Files& files,
                                                          const std::string& sourcePath,
                                                          const DerivedPicture::SourceKey& key) {
    if (!enabled) {
        return nullptr;
    }
    const std::string path = PathOf(sourcePath);
    const std::unique_ptr<platform::FileView> view = files.Map(path);
    if (!view) {
        return nullptr;
    }
    // The view stays mapped until decoding has ended. Only a refused file turns into an empty
    // result; other exceptions pass to the caller.
    try {
        return DerivedPicture::DecodePicture(view->Bytes(), key);
    } catch (const DerivedFormatError& e) {
        LogRefused(path, e.what());
        return nullptr;
    }
}

std::optional<platform::Image> DerivedPictureCache::LoadImage(
    platform::Files& files, const std::string& sourcePath, const DerivedPicture::SourceKey& key) {
    if (!enabled) {
        return std::nullopt;
    }
    const std::string path = PathOf(sourcePath);
    const std::unique_ptr<platform::FileView> view = files.Map(path);
    if (!view) {
        return std::nullopt;
    }
    try {
        return DerivedPicture::DecodeImage(view->Bytes(), key);
    } catch (const DerivedFormatError& e) {
        LogRefused(path, e.what());
        return std::nullopt;
    }
}

namespace {

// Runs on the worker: the standard library's temporary file and rename.
bool WriteDerived(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    PortableFiles files;
    return files
        .WriteAtomically(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
        .ok;
}

}  // namespace

void DerivedPictureCache::SavePicture(const std::string& sourcePath,
                                      const DerivedPicture::SourceKey& key,
                                      const SvgHead& picture) {
    if (!enabled) {
        return;
    }
    // Encoding here leaves the job with bytes of its own, so it never touches the caller's
    // picture. If encoding fails, no job is posted.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = DerivedPicture::EncodePicture(picture, key);
    } catch (const std::exception& e) {
        LogRefused(PathOf(sourcePath), e.what());
        return;
    }
    Post([this, path = PathOf(sourcePath), bytes = std::move(bytes)] {
        if (!WriteDerived(path, bytes)) {
            std::lock_guard lock(m_mutex);
            ++m_failedWrites;
        }
    });
}

bool DerivedPictureCache::Wants(const platform::Image& image) const {
    // The product is taken in 64 bits so that large sides do not overflow. With the default limit
    // of 1048576 pixels, 1024 x 1024 is kept and 1000 x 1000 is not.
    return enabled && static_cast<long long>(image.width) * static_cast<long long>(image.height) >=
                          minImagePixels;
}

void DerivedPictureCache::SaveImage(const std::string& sourcePath,
                                    const DerivedPicture::SourceKey& key, platform::Image image) {
    if (!Wants(image)) {
        return;
    }
    // Shared so that the job stays copyable without copying the pixels.
    auto pixels = std::make_shared<const platform::Image>(std::move(image));
    Post([this, path = PathOf(sourcePath), key, pixels] {
        bool ok = false;
        // An exception leaving the worker thread would end the program, so a failed encoding is
        // counted like a failed write.
        try {
            ok = WriteDerived(path, DerivedPicture::EncodeImage(*pixels, key));
        } catch (const std::exception&) {
            ok = false;
        }
        if (!ok) {
            std::lock_guard lock(m_mutex);
            ++m_failedWrites;
        }
    });
}

void DerivedPictureCache::Forget(platform::Files& files, const std::string& sourcePath) {
    const std::string path = PathOf(sourcePath);
    // Checking first keeps a source that never had a derived file from being logged as a failed
    // removal.
    if (files.Exists(path) && !files.Remove(path)) {
        // Left behind, it can do no harm: its source version can never come back.
        Tools::Debug(GlobalEnum::DebugColor::Normal, "derived file not removed:" + path);
    }
}

void DerivedPictureCache::WaitIdle() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough: Run removes a job before running it, so m_busy covers the one
    // in progress.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

int DerivedPictureCache::failedWrites() const {
    std::lock_guard lock(m_mutex);
    return m_failedWrites;
}

void DerivedPictureCache::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // The thread starts with the first job. It blocks on m_mutex until this scope ends, then
        // finds the job already queued, so no wake-up is lost.
        if (!m_worker.joinable()) {
            m_worker = std::thread([this] { Run(); });
        }
    }
    m_wake.notify_one();
}

void DerivedPictureCache::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        // Waking with an empty queue can only mean stopping. While jobs remain they are still run,
        // even after m_stopping is set.
        if (m_jobs.empty()) {
            return;  // stopping, with everything written
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before unlocking, so WaitIdle never sees an empty queue and an idle worker while
        // this job is pending.
        m_busy = true;
        // Jobs run unlocked: they lock m_mutex themselves to count failures, and Post must not
        // wait for compression or disk.
        lock.unlock();
        job();
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
}
