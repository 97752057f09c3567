#pragma once

#include <QCoreApplication>

#include <string>

namespace tracktide {

// Why a load failed, in the user's language; the English text is marked
// where it is written with QT_TRANSLATE_NOOP("Player", ...).
inline std::string shownReason(const char* english) {
    return QCoreApplication::translate("Player", english).toStdString();
}

}  // namespace tracktide
