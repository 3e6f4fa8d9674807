#pragma once

#include <cstdint>
#include <string>

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include "engine/base/EngineError.h"
#include "engine/base/Expected.h"
#include "engine/join/MergeCore.h"

class QWidget;

namespace tessimor {

class PlatformServices;
class RunMessages;

// Where Copy Output has its run write: a folder of its own in the temporary folder, made for
// its owner alone, holding the one output file, which is read back for the clipboard once the
// run has ended. The folder and everything in it go with this object.
class OutputCopy {
    Q_DECLARE_TR_FUNCTIONS(OutputCopy)

  public:
    // The most the clipboard is given: a larger merged text is refused.
    static constexpr std::uint64_t kLimit = std::uint64_t{256} << 20;

    OutputCopy();

    // Whether the folder was made; when not, Problem() says why.
    [[nodiscard]] bool Valid() const { return folder_.isValid(); }
    [[nodiscard]] EngineError Problem() const;
    // The output file's path for the run (local bytes).
    [[nodiscard]] std::string OutputPath() const;
    // The bytes written into the folder so far (the run's file under whichever name it has).
    [[nodiscard]] std::uint64_t BytesSoFar() const;
    // The whole output once the run has ended. Fails when it cannot be read, or is larger than
    // `limit` (the message gives its size).
    [[nodiscard]] Expected<QByteArray> Take(std::uint64_t limit = kLimit) const;

    // After the run into this folder ended with `merged`: puts exactly the bytes it wrote on
    // the clipboard (as UTF-8 text), or says in a message over `window` why nothing was copied:
    // the run was stopped at `limit` (`stoppedAtLimit`) or by the user, its text is larger than
    // `limit`, or it failed. A run that stopped at the classic limits' cap is reported too.
    void Deliver(const Expected<MergeResult>& merged, bool stoppedAtLimit, std::uint64_t limit,
                 const RunMessages& messages, PlatformServices& platform, QWidget* window) const;

    // "256 MiB" and the exact count of `bytes`, as the messages show a size.
    [[nodiscard]] static QString SizeText(std::uint64_t bytes);

  private:
    QTemporaryDir folder_;
};

}  // namespace tessimor
