// A fuzz target's own entry point run without the fuzzer over every file of the seed folders
// named on the command line, one after the other as a fuzzing run starts. A seed that crashes the
// target or breaks its rule stops the program as it would stop the fuzzer, so a target whose rule
// has fallen behind the program fails the tests, not only the next fuzzing run.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <seed folder>...\n", argv[0]);
        return 2;
    }
    for (int a = 1; a < argc; ++a) {
        std::error_code error;
        std::vector<fs::path> seeds;
        for (const fs::directory_entry& e : fs::directory_iterator(argv[a], error))
            if (e.is_regular_file())
                seeds.push_back(e.path());
        if (error) {
            std::fprintf(stderr, "%s: %s\n", argv[a], error.message().c_str());
            return 1;
        }
        // A target without a seed would pass here without ever having run.
        if (seeds.empty()) {
            std::fprintf(stderr, "%s: no seed\n", argv[a]);
            return 1;
        }
        std::sort(seeds.begin(), seeds.end());
        for (const fs::path& seed : seeds) {
            std::ifstream in(seed, std::ios::binary);
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            if (!in.good() && !in.eof()) {
                std::fprintf(stderr, "%s: not read\n", seed.c_str());
                return 1;
            }
            std::printf("%s\n", seed.c_str());
            std::fflush(stdout);
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        }
    }
    return 0;
}
