// The floor for a sequential parser of a y+ file: one thread, a fixed read buffer, memchr for
// the line ends, and std::from_chars for both numbers; nothing else (no bands, no checks).
// Prints the line count and the two sums so the work cannot be optimised away.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: yplus_floor FILE.csv\n");
        return 1;
    }
    std::FILE *f = std::fopen(argv[1], "rb");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::vector<char> buf(std::size_t{1} << 20);
    std::size_t kept = 0;
    long long lines = 0;
    double sumY = 0, sumA = 0;
    bool header = true;
    for (;;) {
        std::size_t got = std::fread(buf.data() + kept, 1, buf.size() - kept, f);
        std::size_t len = kept + got;
        const char *p = buf.data();
        const char *end = p + len;
        for (;;) {
            const char *nl = static_cast<const char *>(std::memchr(p, '\n', end - p));
            if (!nl)
                break;
            if (header) {
                header = false;
            } else {
                const char *comma = static_cast<const char *>(std::memchr(p, ',', nl - p));
                double y = 0, a = 0;
                if (comma) {
                    std::from_chars(p, comma, y);
                    std::from_chars(comma + 1, nl, a);
                }
                sumY += y;
                sumA += a;
                ++lines;
            }
            p = nl + 1;
        }
        kept = end - p;
        std::memmove(buf.data(), p, kept);
        if (got == 0)
            break;
    }
    std::fclose(f);
    std::printf("%lld %.17g %.17g\n", lines, sumY, sumA);
    return 0;
}
