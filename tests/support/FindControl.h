#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace tessimor {

// The child of `window` whose object name is `name`; a missing control ends the test program,
// since every later check on it would be meaningless.
template <class T>
T* FindControl(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        qFatal("no control %s", name);
    }
    return found;
}

}  // namespace tessimor
