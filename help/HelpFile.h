#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace tessimor {

// The program's help file: topics addressed by context number. The file is text; each topic
// starts with a line "@topic <context> <title>" and its HTML body runs to the next such line.
// Lines starting with "#" before the first topic are comments.
class HelpFile {
  public:
    struct Topic {
        QString title;
        QString html;
    };

    // Reads the help file at `path`. Returns false, with `error` set to a sentence naming the
    // path and the reason, when it cannot be read or holds no topic.
    [[nodiscard]] bool Load(const QString& path, QString* error);

    // The topic with `context`, or nullptr when the file has none.
    const Topic* Find(int context) const;
    // The topic with the lowest context number (the contents), or nullptr when there is none.
    const Topic* First() const;
    // The context numbers of the topics, lowest first (the contents first); empty when none.
    QList<int> Contexts() const { return topics_.keys(); }

  private:
    QMap<int, Topic> topics_;
};

}  // namespace tessimor
