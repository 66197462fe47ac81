#pragma once

#include <QJSEngine>

// A view model handed to a screen belongs to that screen: the QML engine
// deletes it with the screen.
template <class T>
T *deLaPantalla(T *vm)
{
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}
