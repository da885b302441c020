#pragma once

#include <QIODevice>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class QFile;

namespace horlane::platform {

// Where a WAV file keeps its samples and how they are stored, read from its header alone.
struct WavLayout {
    enum class Encoding { UInt8, Int16, Int24, Int32, Float32, Float64 };
    Encoding encoding = Encoding::Int16;
    int channels = 0;
    int sampleRate = 0;
    bool bigEndian = false; // RIFX
    qint64 dataOffset = 0;  // first byte of the samples
    // The samples the file really holds, in whole frames: a data chunk that claims more than
    // the file has ends where the file does.
    qint64 dataBytes = 0;

    int bytesPerSample() const;
    int bytesPerFrame() const { return bytesPerSample() * channels; }
};

// What the sound device is given: the file's own samples where the device takes them as
// they are, otherwise the nearest form it takes.
enum class SampleOut { UInt8, Int16, Int32, Float };
SampleOut sampleOutFor(WavLayout::Encoding encoding);
int bytesPerSampleOut(SampleOut out);

// Reads the header from the start of `file` (of `fileSize` bytes); nothing when it is not a
// WAV this player can play, with the reason in `why`. Reads only the header's chunks, never
// the samples, and gives up after a bounded number of chunks.
std::optional<WavLayout> readWavLayout(QIODevice &file, qint64 fileSize, QString *why = nullptr);

// The samples of one WAV file, read from the file a little at a time as the sound device
// asks for them and turned into the device's form on the way, so a sound of any length
// costs the same small memory. Sequential; size() is what the whole sound gives.
class WavStream final : public QIODevice {
public:
    // Opens `path` without waiting on it (a FIFO or a device file is refused, not waited
    // for), reads its header and stands at its first sample; nothing when it can't be
    // played, with the reason in `why`.
    static std::unique_ptr<WavStream> open(const QString &path, QString *why = nullptr);
    // A stream over a file already open, for the tests.
    WavStream(std::unique_ptr<QIODevice> file, const WavLayout &layout);
    ~WavStream() override;

    const WavLayout &layout() const { return m_layout; }
    SampleOut sampleOut() const { return m_out; }
    int bytesPerFrameOut() const { return bytesPerSampleOut(m_out) * m_layout.channels; }

    bool isSequential() const override { return true; }
    qint64 size() const override { return m_totalOut; }
    qint64 bytesAvailable() const override;
    // Also asked from the sound server's own thread when its buffer runs low.
    bool atEnd() const override { return m_ended.load(); }

protected:
    qint64 readData(char *data, qint64 maxlen) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    std::unique_ptr<QIODevice> m_file;
    WavLayout m_layout;
    SampleOut m_out;
    qint64 m_framesLeft;
    qint64 m_totalOut;
    std::atomic<bool> m_ended{false};
    std::vector<char> m_scratch; // a read's raw samples when they need converting
};

} // namespace horlane::platform
