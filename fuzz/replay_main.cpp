// A main for a fuzz target without libFuzzer: runs it on N seeded
// pseudo-random inputs of up to 512 bytes (N from the command line,
// default 200). Builds the host-call driver that the valgrind tests run,
// with the fuzz target's checks, on any compiler.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size);

int main(int argc, char **argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 200;
    azfuzz::Noise noise(20261231);
    std::vector<uint8_t> input;
    for (long i = 0; i < runs; ++i) {
        input.resize(noise.next() % 513);
        for (uint8_t &b : input) b = static_cast<uint8_t>(noise.next() >> 24);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    return 0;
}
