#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;

namespace tessimor {

// The "Recent Files" submenu: the last input files loaded, the most recent first, each item
// naming its path (with its place as access key, "&1" to "&8"), then "Clear Recent Files".
// Choosing an item raises Chosen; what happens then is the window's affair.
class RecentFilesMenu : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxFiles = 8;

    // Adds the submenu to `parent` (a menu the caller owns), empty.
    explicit RecentFilesMenu(QMenu* parent);

    // The path in place `index` (0 for the most recent), or an empty text.
    QString At(int index) const;
    // Puts `path` in place `index` as start-up reads the places in order; an empty path or one
    // already listed is left out (the later places close up).
    void Put(int index, const QString& path);
    // Puts `path` first, removing it from a later place; the ninth file drops out.
    void Add(const QString& path);
    // Removes `path` from the list.
    void Remove(const QString& path);
    // Empties the list.
    void Clear();
    const QStringList& Files() const { return files_; }

    // The submenu's own item in the parent menu (enable it to give the command).
    QAction* MenuAction() const;

  signals:
    void Chosen(const QString& path);

  private:
    void Rebuild();

    QMenu* menu_;
    QStringList files_;
};

}  // namespace tessimor
