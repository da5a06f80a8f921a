#pragma once
// One process per data folder: two runs on one folder would each load the progress, play, and
// overwrite the other's. The lock is an exclusive flock on a file in the folder that holds the
// owner's process id, so the refusal can name who holds it. flock belongs to the open file
// description, so a second lock in the same process is refused too; the kernel drops it when
// the owner exits, however it exits. The file's name starts with '.', which no data file's does.
#include <filesystem>
#include <memory>
#include <string>

namespace fl::app {

class DataFolderLock {
public:
    static constexpr const char* kFileName = ".fieldline.lock";

    // The lock of `folder`, or null with `error` set: "data folder D is in use by process P".
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, std::string& error);

    ~DataFolderLock();  // releases the lock (the file stays, so no unlink can race a new owner)
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace fl::app
