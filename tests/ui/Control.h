#pragma once
// Finds a window's controls by their object names: the window classes keep their controls private.

#include <QObject>
#include <QString>
#include <QtGlobal>

namespace brv::test {

/// The child of owner named name and of type T. A missing or renamed control ends the test program
/// with a message that names it, instead of a crash further on.
template <typename T> T* Control(const QObject& owner, const char* name)
{
    T* control = owner.findChild<T*>(QString::fromLatin1(name));
    if (control == nullptr) {
        qFatal("no %s named \"%s\" in %s",
               T::staticMetaObject.className(),
               name,
               owner.metaObject()->className());
    }
    return control;
}

} // namespace brv::test
