/*
 * Turns camel-case field ids into words people can read or hear, for labels, screen reader names,
 * color buttons and messages. An id is first split into lower-case words, which the public
 * functions then rejoin in sentence case or build into a longer phrase. Where a control has a
 * caption, the caption is weighed against the field's words and the fuller of the two wins. Apart
 * from compiled regular expressions nothing is kept between calls.
 */
#include "ui/accessible_names.h"

#include "generator/menu_template.h"
#include "ui/template_placements.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

namespace larkspan::ui {

namespace {

// Lowers everything before raising the first letter, so only the first word gets a capital. An
// empty list gives an empty string, which the check keeps from being indexed.
QString sentenceCase(const QStringList& words) {
    QString text = words.join(QLatin1Char(' ')).toLower();
    if (!text.isEmpty()) {
        text[0] = text[0].toUpper();
    }
    return text;
}

// Each upper-case letter opens a new word: "borderTopWidth" gives border, top, width, while a run
// of capitals gives one-letter words. The first character opens a word whatever its case, so
// back() has something to append to.
QStringList fieldWordList(std::string_view fieldName) {
    QStringList words;
    for (const char c : fieldName) {
        const QChar letter = QLatin1Char(c);
        if (words.isEmpty() || letter.isUpper()) {
            words.push_back(QString());
        }
        words.back() += letter.toLower();
    }
    return words;
}

} // namespace

QString FieldWords(std::string_view fieldName) {
    return sentenceCase(fieldWordList(fieldName));
}

QString AccessibleFieldName(const QString& caption, std::string_view fieldName) {
    static const QRegularExpression separators(QStringLiteral("[\\s:\\-&]+"));
    const QStringList captionWords = caption.toLower().split(separators, Qt::SkipEmptyParts);
    const QStringList fieldWords = fieldWordList(fieldName);
    // "top:" for borderTopWidth has one word against three and is contained in them, so the
    // field's words are used. A caption with as many words as the field, or with a word the field
    // lacks, is kept.
    const bool namesPartOfField =
        captionWords.size() < fieldWords.size() &&
        std::all_of(captionWords.begin(), captionWords.end(),
                    [&](const QString& word) { return fieldWords.contains(word); });
    return sentenceCase(namesPartOfField || captionWords.isEmpty() ? fieldWords : captionWords);
}

QString WithFieldWords(const QString& message) {
    // Only the places where the core names a field: after "field", "fields" or ") on ".
    static const QRegularExpression fieldId(
        QStringLiteral("(\\bfields? |\\) on )\"([a-z][A-Za-z0-9]*)\""));
    QString shown;
    qsizetype last = 0;
    for (auto it = fieldId.globalMatch(message); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        shown += message.mid(last, match.capturedStart() - last);
        const QString lead = match.captured(1);
        // The lead "field " or "fields " is dropped because the words replace it, but ") on "
        // closes a bracket opened earlier and has to stay.
        if (lead.startsWith(QLatin1Char(')'))) {
            shown += lead;
        }
        shown += FieldWords(match.captured(2).toStdString());
        last = match.capturedEnd();
    }
    // Copies what follows the last match; a message without any match comes back unchanged.
    return shown + message.mid(last);
}

QString ColourButtonName(std::string_view fieldName) {
    QStringList words = fieldWordList(fieldName);
    // A trailing "color" is removed and added back below, so that "backgroundColor" does not say
    // it twice and "border" still becomes "Choose border color".
    if (!words.isEmpty() && words.back() == QLatin1String("color")) {
        words.pop_back();
    }
    words.push_back(QStringLiteral("color"));
    return QStringLiteral("Choose ") + words.join(QLatin1Char(' ')).toLower();
}

QString FieldLabel(const MenuTemplate& menuTemplate, std::size_t index) {
    const Field& field = menuTemplate.fields().at(index);
    QString caption;
    // With no placement for the template, or no caption for the field, caption stays empty and the
    // field's own words are used. If several controls carry a caption for the field, the last one
    // wins.
    if (const TemplatePlacement* placement = FindPlacement(menuTemplate.id())) {
        for (const ControlPlacement& place : placement->controls) {
            if (place.field == field.name && place.caption != nullptr) {
                caption = QString::fromUtf8(place.caption);
            }
        }
    }
    return caption.isEmpty() ? FieldWords(field.name) : AccessibleFieldName(caption, field.name);
}

} // namespace larkspan::ui
