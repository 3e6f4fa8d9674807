#pragma once

#include <sys/types.h>
#include <string>

#include "engine/Expected.h"
#include "engine/OutputSink.h"

namespace tessimor {

// The output file of one merge run, written so that a failed run leaves it exactly as it was.
// New mode: a regular (or not yet existing) target is written to a temporary file in its folder
// that is renamed over it on Commit, keeping an existing target's permission bits; a target that
// is not a regular file (a device, a pipe) is opened and written directly. A symbolic link is
// followed, so the file it names is replaced and the link stays. Append mode: the file is opened
// for appending (created when missing); Abandon cuts it back to its length before the run, or
// removes it when the run created it. No temporary file is left behind in any case.
class OutputFile final : public OutputSink {
  public:
    // Opens `path` for a run in new (`append` false) or append mode. Fails with OutputFailed
    // ("cannot open '<path>': <reason>") when the file or its temporary cannot be created.
    [[nodiscard]] static Expected<OutputFile> Open(const std::string& path, bool append);

    OutputFile(OutputFile&& other) noexcept;
    OutputFile& operator=(OutputFile&&) = delete;
    // Abandons the output unless it was committed.
    ~OutputFile() override;

    [[nodiscard]] Status Write(std::string_view bytes) override;
    [[nodiscard]] Status Commit() override;
    void Abandon() noexcept override;

  private:
    OutputFile() = default;

    std::string path_;      // the path as given, for messages
    std::string target_;    // the file finally written (the link's target for a link)
    std::string tempPath_;  // the temporary file in new mode, empty when writing directly
    int fd_ = -1;
    bool append_ = false;
    bool created_ = false;    // append mode: the run created the file
    off_t originalSize_ = 0;  // append mode: the length before the run
    bool regular_ = true;     // the destination is a regular file (it can be cut back)
    bool finished_ = false;   // committed or abandoned
};

}  // namespace tessimor
