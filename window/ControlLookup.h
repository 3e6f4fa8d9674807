#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace tessimor {

// The window's controls found by their object names, for the control table, the stored options
// and the helpers that read and fill the controls.
class ControlLookup {
  public:
    // The child of `root` named `name` as a T; a missing control ends the program (a mistake in
    // the control table or the option table).
    template <class T>
    static T* Find(const QObject* root, const char* name) {
        T* control = root->findChild<T*>(QString::fromLatin1(name));
        if (control == nullptr) {
            qFatal("the window has no control %s of the kind it needs", name);
        }
        return control;
    }
};

}  // namespace tessimor
