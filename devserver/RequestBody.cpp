#include "devserver/RequestBody.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace devserver {

namespace {

// A file of the body's own in the system's temporary folder, with no name:
// O_TMPFILE where the file system has it, else made and unlinked at once.
int openUnnamedFile()
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return -1;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL))
        return fd;
    std::string name = (folder / "quelmora-body-XXXXXX").string();
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0)
        ::unlink(name.c_str());
    return fd;
}

} // namespace

class RequestBody::Storage {
public:
    explicit Storage(std::shared_ptr<ByteBudget> disk)
        : disk_(std::move(disk))
    {
    }
    ~Storage()
    {
        if (mapped_)
            ::munmap(mapped_, written_);
        if (fd_ >= 0)
            ::close(fd_);
        if (disk_)
            disk_->give(written_);
    }
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    Taken append(std::string_view bytes)
    {
        if (waiting_.size() + bytes.size() <= kInMemoryBytes) {
            wait(bytes);
            return Taken::Yes;
        }
        if (fd_ < 0 && (!disk_ || (fd_ = openUnnamedFile()) < 0))
            return Taken::Failed;
        if (const Taken flushed = write(waiting_); flushed != Taken::Yes)
            return flushed;
        waiting_.clear();
        if (bytes.size() > kInMemoryBytes)
            return write(bytes);
        wait(bytes);
        return Taken::Yes;
    }

    bool seal()
    {
        if (fd_ < 0 || mapped_)
            return true;
        if (write(waiting_) != Taken::Yes)
            return false;
        std::string().swap(waiting_);
        void* mapped = ::mmap(nullptr, written_, PROT_READ, MAP_SHARED, fd_, 0);
        if (mapped == MAP_FAILED)
            return false;
        mapped_ = mapped;
        // The mapping holds the file from here: its descriptor goes back now.
        ::close(fd_);
        fd_ = -1;
        return true;
    }

    std::string_view bytes() const
    {
        return mapped_ ? std::string_view(static_cast<const char*>(mapped_), written_) : std::string_view(waiting_);
    }
    std::size_t size() const { return mapped_ ? written_ : written_ + waiting_.size(); }
    std::size_t memoryBytes() const { return sizeof(Storage) + waiting_.capacity(); }
    std::size_t diskBytes() const { return written_; }

private:
    // Holds bytes in memory, growing ahead (twice at a time) but never past
    // kInMemoryBytes; grown into a string of its own, which the library
    // allocates at the size asked, where reserve() would round up to twice.
    void wait(std::string_view bytes)
    {
        const std::size_t needed = waiting_.size() + bytes.size();
        if (needed > waiting_.capacity()) {
            std::string grown;
            grown.reserve(std::min(std::max(needed, waiting_.capacity() * 2), kInMemoryBytes));
            grown.append(waiting_);
            waiting_.swap(grown);
        }
        waiting_.append(bytes);
    }

    // Counted before it is written, so that the budget never holds less than the disk.
    Taken write(std::string_view bytes)
    {
        if (bytes.empty())
            return Taken::Yes;
        if (!disk_->take(bytes.size()))
            return Taken::Full;
        written_ += bytes.size();
        while (!bytes.empty()) {
            const ssize_t wrote = ::write(fd_, bytes.data(), bytes.size());
            if (wrote < 0 && errno == EINTR)
                continue;
            if (wrote <= 0)
                return Taken::Failed;
            bytes.remove_prefix(static_cast<std::size_t>(wrote));
        }
        return Taken::Yes;
    }

    const std::shared_ptr<ByteBudget> disk_;
    // The whole body while it is small; then what has come past the last write.
    std::string waiting_;
    int fd_ = -1;
    std::size_t written_ = 0;
    void* mapped_ = nullptr;
};

RequestBody::RequestBody(std::shared_ptr<ByteBudget> disk)
    : disk_(std::move(disk))
{
}

RequestBody::Taken RequestBody::append(std::string_view bytes)
{
    if (!storage_)
        storage_ = std::make_shared<Storage>(disk_);
    return storage_->append(bytes);
}

bool RequestBody::seal()
{
    return !storage_ || storage_->seal();
}

std::string_view RequestBody::bytes() const
{
    return storage_ ? storage_->bytes() : std::string_view();
}

std::size_t RequestBody::size() const
{
    return storage_ ? storage_->size() : 0;
}

std::size_t RequestBody::memoryBytes() const
{
    return storage_ ? storage_->memoryBytes() : 0;
}

std::size_t RequestBody::diskBytes() const
{
    return storage_ ? storage_->diskBytes() : 0;
}

} // namespace devserver
