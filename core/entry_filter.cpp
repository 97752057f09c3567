/*
 * Folds text for matching and keeps one folded search text per playlist row. rebuild joins each
 * row's file name with the title, artist and album that the lookup returns, puts a break character
 * between them, and folds the whole. matching then looks for every word as a case-sensitive
 * substring, which works because both sides are already folded. The words should be folded the
 * same way, as matchingWords does; otherwise a capital letter never matches. The two-argument
 * matching walks only the rows it is given, so the result of a shorter query can be passed in.
 */
#include "entry_filter.h"

#include "playlist.h"
#include "tag_reader.h"

#include <QRegularExpression>
#include <QStringMatcher>

#include <algorithm>

namespace tracktide {

namespace {

// Between the fields, so a word never matches across two of them.
constexpr QChar kFieldBreak = u'\x1f';

// An all-ASCII text lets foldForMatching skip normalization.
bool isAscii(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

bool holdsEvery(const QString& text, const std::vector<QStringMatcher>& words) {
    return std::all_of(words.begin(), words.end(),
                       [&](const QStringMatcher& word) { return word.indexIn(text) >= 0; });
}

std::vector<QStringMatcher> matchersOf(const QStringList& words) {
    std::vector<QStringMatcher> matchers;
    matchers.reserve(static_cast<size_t>(words.size()));
    for (const QString& word : words) matchers.emplace_back(word, Qt::CaseSensitive);
    return matchers;
}

}  // namespace

QString foldForMatching(const QString& text) {
    if (isAscii(text)) return text.toLower();  // most names: no accents to drop
    // Compatibility decomposition splits "é" into "e" and its accent, and
    // ligatures into their letters; the accents are then left out.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString bare;
    bare.reserve(decomposed.size());
    // Only non-spacing and enclosing marks are dropped: for "é", KD gives "e" plus a combining
    // acute, and the acute goes.
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing && c.category() != QChar::Mark_Enclosing) bare += c;
    // Case folding comes after decomposition, so "É" becomes "E", then "e".
    return bare.toCaseFolded();
}

QStringList matchingWords(const QString& typed) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QStringList words = foldForMatching(typed).split(spaces, Qt::SkipEmptyParts);
    // A repeated word cannot change the result, so dropping it saves a search of every row.
    words.removeDuplicates();
    return words;
}

void EntryFilter::rebuild(const Playlist& playlist, const TagLookup& tags) {
    texts_.clear();
    texts_.reserve(static_cast<size_t>(playlist.count()));
    for (int row = 0; row < playlist.count(); ++row) {
        const std::string_view name = playlist.name(row);
        QString text = QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size()));
        // Without a lookup, or before the cache holds a row's tags, only the name is searched.
        // Tags that arrive later need another rebuild.
        if (const MediaTags* known = tags ? tags(playlist.fullPath(row)) : nullptr)
            text += kFieldBreak + known->title + kFieldBreak + known->artist + kFieldBreak + known->album;
        texts_.push_back(foldForMatching(text));
    }
}

std::vector<int> EntryFilter::matching(const QStringList& words) const {
    const std::vector<QStringMatcher> matchers = matchersOf(words);
    std::vector<int> rows;
    for (size_t row = 0; row < texts_.size(); ++row)
        if (holdsEvery(texts_[row], matchers)) rows.push_back(static_cast<int>(row));
    return rows;
}

std::vector<int> EntryFilter::matching(const QStringList& words, const std::vector<int>& rows) const {
    const std::vector<QStringMatcher> matchers = matchersOf(words);
    std::vector<int> kept;
    for (int row : rows)
        if (row >= 0 && row < size() && holdsEvery(texts_[static_cast<size_t>(row)], matchers)) kept.push_back(row);
    return kept;
}

}  // namespace tracktide
