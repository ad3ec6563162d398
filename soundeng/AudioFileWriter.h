#pragma once
// Writes rendered audio to a sound file through libsndfile. The format follows the file name:
// ".wav" (16-bit PCM), ".flac" (16-bit), ".ogg" (Vorbis).

#include <memory>
#include <string>
#include <vector>

struct sf_private_tag;

class AudioFileWriter {
public:
    ~AudioFileWriter();
    AudioFileWriter(const AudioFileWriter&) = delete;
    AudioFileWriter& operator=(const AudioFileWriter&) = delete;

    // Null with the reason in `error` for an unknown extension or a file that cannot be created.
    static std::unique_ptr<AudioFileWriter> Create(const std::string& path, int sampleRate, std::string* error);
    // True when the name's extension is one the writer knows.
    static bool IsSupportedName(const std::string& path);

    bool Write(const float* left, const float* right, int frames);
    // Finishes the file; false when anything could not be written.
    bool Close();

private:
    AudioFileWriter() = default;
    sf_private_tag* m_file = nullptr;
    std::vector<float> m_interleaved;
    bool m_failed = false;
};
