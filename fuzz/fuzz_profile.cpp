// libFuzzer entry: fuzz/run.sh builds and runs it.
#include "ProfileCheck.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Any fault is printed and the process aborted, which libFuzzer counts as a crash and keeps as a
// reproducing input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QString fault =
        horlane::fuzz::profileFault(QByteArrayView(reinterpret_cast<const char *>(data), size));
    if (!fault.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(fault));
        std::abort();
    }
    return 0;
}
