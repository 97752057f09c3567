#include "natural_compare.h"

namespace tracktide {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

}  // namespace

QString naturalSortKey(QStringView text) {
    QString key;
    key.reserve(text.size() + 8);
    qsizetype i = 0;
    while (i < text.size()) {
        if (!isDigit(text[i])) {
            key += text[i++];
            continue;
        }
        while (i < text.size() && text[i] == u'0') ++i;
        const qsizetype start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        // '0' places a number where its first digit would sort among other
        // characters; the length, then the digits, order numbers by value.
        key += u'0';
        key += QChar(static_cast<char16_t>(i - start + 1));
        key += text.mid(start, i - start);
    }
    return key;
}

int naturalCompare(QStringView a, QStringView b) {
    return QStringView(naturalSortKey(a)).compare(QStringView(naturalSortKey(b)));
}

}  // namespace tracktide
