// Qt and standard headers that most sources of the application, the workshop
// module and the demo server read, compiled once per library (its precompiled
// header; each source still includes what it uses). A library that does not
// link a module simply leaves its headers out.
#pragma once

#include <QtCore/QtCore>

#if __has_include(<QtGui/QImage>)
#include <QtGui/QColor>
#include <QtGui/QImage>
#endif
#if __has_include(<QtNetwork/QNetworkReply>)
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#endif
#if __has_include(<QtQml/QQmlEngine>)
#include <QtQml/QJSEngine>
#include <QtQml/QQmlEngine>
#include <QtQml/qqmlregistration.h>
#endif
#if __has_include(<QCoroTask>)
#include <QCoroTask>
#endif

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
