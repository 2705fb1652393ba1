// A stand-in for quillon-engine in the fuzzing of the helper's replies: takes one request,
// answers with the bytes of the file named by QUILLON_FUZZ_REPLIES whatever was asked, shuts
// its sending side and waits until the program closes the socket.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool ReadExactly(int fd, char* out, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = read(fd, out, size);
        if (n <= 0) {
            return false;
        }
        out += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Reads the request first, so that the program never sends into a socket already closed.
bool SkipRequest()
{
    std::uint32_t size = 0;
    if (!ReadExactly(STDIN_FILENO, reinterpret_cast<char*>(&size), sizeof size)) {
        return false;
    }
    std::string payload(size, '\0');
    return ReadExactly(STDIN_FILENO, payload.data(), size);
}

} // namespace

int main()
{
    const char* path = std::getenv("QUILLON_FUZZ_REPLIES");
    if (path == nullptr || !SkipRequest()) {
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string replies{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (std::size_t nSent = 0; nSent < replies.size();) {
        const ssize_t n = write(STDOUT_FILENO, replies.data() + nSent, replies.size() - nSent);
        if (n <= 0) {
            return 1;
        }
        nSent += static_cast<std::size_t>(n);
    }
    shutdown(STDOUT_FILENO, SHUT_WR);
    char buffer[4096];
    while (read(STDIN_FILENO, buffer, sizeof buffer) > 0) {
    }
    return 0;
}
