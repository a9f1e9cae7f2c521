#pragma once
// The derived files of the picture cache folder (DerivedPicture): "<source>.derived" next to
// each picture file and base image once it has been opened. A reopen uses the derived file
// when it was made from the source version now in the folder, and reads the source as before
// when the derived file is missing, stale or damaged; a new one is then made. Which sources
// are downloaded and kept is decided by the picture loader alone: a derived file never stands
// in for a missing source and goes when its source is found gone.
//
// Derived files are encoded and written on one worker thread, so the first open does not wait
// for zstd or the disk. They are written through the standard library (temporary file and
// rename), not the installed file store: a worker that outlives a store it borrowed could
// touch it after it is gone, and a cache file needs no sync (a torn one fails its checksum).

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "game/coloring/DerivedPicture.h"
#include "game/coloring/SvgHead.h"
#include "platform/api/Files.h"
#include "platform/api/Image.h"

class DerivedPictureCache {
public:
    DerivedPictureCache() = default;
    // Finishes the writes already asked for.
    ~DerivedPictureCache();
    DerivedPictureCache(const DerivedPictureCache&) = delete;
    DerivedPictureCache& operator=(const DerivedPictureCache&) = delete;

    // The World's cache.
    static DerivedPictureCache& Current();

    // False: every open reads its source, nothing is written.
    bool enabled = true;
    // Smaller images (catalogue thumbnails) decode fast enough and would only take room.
    long long minImagePixels = 1024 * 1024;

    static std::string PathOf(const std::string& sourcePath);
    // The source's version; empty when the store cannot tell, and then no derived file of it
    // is used or made.
    static std::optional<DerivedPicture::SourceKey> KeyOf(platform::Files& files,
                                                          const std::string& sourcePath);

    // The picture or image of the source version key; empty when there is no usable derived
    // file (a refused one is logged).
    std::shared_ptr<SvgHead> LoadPicture(platform::Files& files, const std::string& sourcePath,
                                         const DerivedPicture::SourceKey& key);
    std::optional<platform::Image> LoadImage(platform::Files& files, const std::string& sourcePath,
                                             const DerivedPicture::SourceKey& key);

    // Whether an image of this size gets a derived file.
    bool Wants(const platform::Image& image) const;

    // Makes the derived file of a just-read source. The picture is encoded at once (it is
    // about to be handed on); the image is compressed on the worker. Both are written there.
    void SavePicture(const std::string& sourcePath, const DerivedPicture::SourceKey& key,
                     const SvgHead& picture);
    void SaveImage(const std::string& sourcePath, const DerivedPicture::SourceKey& key,
                   platform::Image image);

    // The source is gone: so goes its derived file.
    static void Forget(platform::Files& files, const std::string& sourcePath);

    // Returns once every derived file asked for so far is written or has failed.
    void WaitIdle();
    // Derived files that could not be made or written, for the record.
    int failedWrites() const;

private:
    void Post(std::function<void()> job);
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    int m_failedWrites = 0;
    std::thread m_worker;
};
