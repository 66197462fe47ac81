// Headers that nearly every test reads, compiled once for all of them (the
// tests' precompiled header; each test still includes what it uses).
#pragma once

#include <QtCore/QtCore>
#include <QtGui/QtGui>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtGui/QGuiApplication>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

#include "ApoyoPruebas.h"
