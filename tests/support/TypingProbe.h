#pragma once

// Typing into every editable field of a window as a user does: a text in the
// field, the caret at its start, two characters typed. The field must then
// show what the same keys give in a twin of it that nothing listens to (the
// same validator, mask, range and format): a field whose own change
// handler, or a refresh that handler starts, writes the field again moves
// the caret to the end or changes what was typed, and the twin shows the
// difference. The fields are found with findChildren, so a field added
// later is typed into as well.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStringList>
#include <QTest>
#include <QTextEdit>

#include <map>
#include <memory>
#include <set>

class TypingProbe {
public:
    // Fields that are not typed into, by object name, each with its reason.
    explicit TypingProbe(std::map<QString, QString> leftOut) : m_leftOut(std::move(leftOut)) {}

    // Types into every editable field of root (root included); again types
    // also into the fields typed into before (another state of the window).
    void typeIntoFields(QWidget* root, bool again = false)
    {
        m_again = again;
        QList<QWidget*> all = root->findChildren<QWidget*>();
        all.prepend(root);
        for (QWidget* w : all) {
            if (builtByQt(w))
                continue;
            if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
                probeSpin(spin);
            else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
                probeLine(combo->lineEdit(), combo);
            else if (auto* edit = qobject_cast<QLineEdit*>(w); edit && !insideOwner(edit))
                probeLine(edit, edit);
            else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
                probeText(plain, plain->isReadOnly());
            else if (auto* rich = qobject_cast<QTextEdit*>(w))
                probeText(rich, rich->isReadOnly());
        }
    }

    // What the typing showed wrong, one line per field.
    const QStringList& faults() const { return m_faults; }
    // Fields found neither typed into nor left out by name, with why.
    QStringList untested() const
    {
        QStringList names;
        for (const auto& [name, why] : m_untested) {
            if (!m_typed.count(name))
                names << name + QStringLiteral(": ") + why;
        }
        return names;
    }
    const std::set<QString>& typed() const { return m_typed; }

private:
    // Qt's own parts of its widgets (dialog internals, calendar pop-ups).
    static bool builtByQt(const QWidget* w)
    {
        if (w->objectName().startsWith(QLatin1String("qt_")))
            return true;
        for (const QObject* p = w->parent(); p; p = p->parent()) {
            const char* cls = p->metaObject()->className();
            if (qstrcmp(cls, "QCalendarWidget") == 0 || qstrcmp(cls, "QFileDialog") == 0 ||
                qstrcmp(cls, "QColorDialog") == 0 || qstrcmp(cls, "QFontDialog") == 0)
                return true;
        }
        return false;
    }
    // The edit of a spin box or a combo is typed into through its owner.
    static bool insideOwner(const QWidget* w)
    {
        const QWidget* p = w->parentWidget();
        return qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p);
    }
    // A field's object name; a field without one is named by its place:
    // its parents' names and its class with its rank among its siblings of
    // that class (the rows of a table of fields).
    static QString nameOf(const QWidget* w)
    {
        if (!w->objectName().isEmpty())
            return w->objectName();
        QStringList parts;
        for (const QObject* o = w; o; o = o->parent()) {
            if (!o->objectName().isEmpty()) {
                parts.prepend(o->objectName());
                continue;
            }
            int rank = 0;
            if (const QObject* parent = o->parent()) {
                for (const QObject* sibling : parent->children()) {
                    if (sibling == o)
                        break;
                    rank += sibling->metaObject() == o->metaObject() && sibling->objectName().isEmpty();
                }
            }
            parts.prepend(QStringLiteral("%1#%2").arg(QLatin1String(o->metaObject()->className())).arg(rank));
        }
        return parts.join(QLatin1Char('/'));
    }
    // Whether the field is one to type into now; otherwise noted.
    bool typeable(const QWidget* field, bool readOnly)
    {
        const QString name = nameOf(field);
        if (m_leftOut.count(name))
            return false;
        if (m_typed.count(name) && !m_again)
            return false; // (the same field reached again through another window)
        if (!field->isEnabled() || readOnly) {
            m_untested[name] = readOnly ? QStringLiteral("read-only") : QStringLiteral("disabled");
            return false;
        }
        return true;
    }
    void fault(const QWidget* field, const QString& what)
    {
        m_faults << nameOf(field) + QStringLiteral(" (") + QLatin1String(field->metaObject()->className()) +
                        QStringLiteral("): ") + what;
    }
    static QString shown(const QString& text, int caret)
    {
        QString s = text;
        return QLatin1Char('"') + s.insert(std::clamp(caret, 0, int(s.size())), QLatin1Char('|')) +
               QLatin1Char('"');
    }

public:
    // Types text key by key (characters beyond ASCII as keys that carry them).
    static void typeKeys(QWidget* target, const QString& text)
    {
        for (const QChar c : text) {
            if (c.unicode() > 32 && c.unicode() < 127)
                QTest::keyClick(target, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, target, c == u' ' ? Qt::Key_Space : Qt::Key_unknown,
                                    QString(c), Qt::NoModifier);
        }
    }

private:
    // Selects everything and types text, as a user replaces a field's text.
    static void typeOver(QWidget* target, const QString& text)
    {
        if (auto* edit = qobject_cast<QLineEdit*>(target))
            edit->selectAll();
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(target))
            spin->selectAll();
        if (text.isEmpty())
            QTest::keyClick(target, Qt::Key_Delete);
        else
            typeKeys(target, text);
    }

    void probeLine(QLineEdit* edit, QWidget* owner)
    {
        if (!typeable(owner, edit->isReadOnly()))
            return;
        QLineEdit twin;
        twin.setLocale(edit->locale());
        twin.setValidator(edit->validator());
        twin.setInputMask(edit->inputMask());
        twin.setMaxLength(edit->maxLength());
        const bool masked = !edit->inputMask().isEmpty();
        const QStringList seeds = {edit->text(), QStringLiteral("mar"), QStringLiteral("1+2"),
                                   QStringLiteral("5")};
        for (const QString& seed : seeds) {
            if (seed.isEmpty())
                continue;
            for (const QString& keys : {QStringLiteral("xy"), QStringLiteral("12"), QStringLiteral("3+")}) {
                // The twin says whether the field's validator and mask take the keys.
                typeOver(&twin, seed);
                const QString before = twin.text();
                QTest::keyClick(&twin, Qt::Key_Home);
                typeKeys(&twin, keys);
                if (twin.text() == before || (!masked && twin.text() != keys + before))
                    continue;
                typeOver(edit, seed);
                // What the field made of the text typed over it is the start.
                const QString seeded = edit->text();
                twin.setText(seeded);
                QTest::keyClick(&twin, Qt::Key_Home);
                typeKeys(&twin, keys);
                QTest::keyClick(edit, Qt::Key_Home);
                typeKeys(edit, keys);
                if (edit->text() == seeded)
                    continue; // the field's own key filter refuses them
                m_typed.insert(nameOf(owner));
                if (edit->text() != twin.text() || edit->cursorPosition() != twin.cursorPosition())
                    fault(owner, QStringLiteral("typing \"%1\" at the start shows %2, not %3")
                                     .arg(keys, shown(edit->text(), edit->cursorPosition()),
                                          shown(twin.text(), twin.cursorPosition())));
                return;
            }
        }
        m_untested[nameOf(owner)] = QStringLiteral("takes none of the keys tried");
    }

    static QLineEdit* editOf(QAbstractSpinBox* spin) { return spin->findChild<QLineEdit*>(); }

    // A spin box of Qt's own classes with the field's range and format.
    static std::unique_ptr<QAbstractSpinBox> twinOf(QAbstractSpinBox* spin)
    {
        std::unique_ptr<QAbstractSpinBox> twin;
        if (auto* dt = qobject_cast<QDateTimeEdit*>(spin)) {
            auto t = std::make_unique<QDateTimeEdit>();
            t->setDateTimeRange(dt->minimumDateTime(), dt->maximumDateTime());
            t->setDisplayFormat(dt->displayFormat());
            t->setTimeSpec(dt->timeSpec());
            t->setDateTime(dt->dateTime());
            t->setCurrentSectionIndex(0);
            twin = std::move(t);
        } else if (auto* d = qobject_cast<QDoubleSpinBox*>(spin)) {
            auto t = std::make_unique<QDoubleSpinBox>();
            t->setDecimals(d->decimals());
            t->setRange(d->minimum(), d->maximum());
            t->setPrefix(d->prefix());
            t->setSuffix(d->suffix());
            t->setValue(d->value());
            twin = std::move(t);
        } else if (auto* i = qobject_cast<QSpinBox*>(spin)) {
            auto t = std::make_unique<QSpinBox>();
            t->setRange(i->minimum(), i->maximum());
            t->setPrefix(i->prefix());
            t->setSuffix(i->suffix());
            t->setDisplayIntegerBase(i->displayIntegerBase());
            t->setValue(i->value());
            twin = std::move(t);
        } else {
            return nullptr;
        }
        twin->setLocale(spin->locale());
        twin->setSpecialValueText(spin->specialValueText());
        twin->setCorrectionMode(spin->correctionMode());
        twin->setWrapping(spin->wrapping());
        return twin;
    }

    static QString cleanTextOf(const QAbstractSpinBox* spin)
    {
        if (const auto* d = qobject_cast<const QDoubleSpinBox*>(spin))
            return d->cleanText();
        if (const auto* i = qobject_cast<const QSpinBox*>(spin))
            return i->cleanText();
        return spin->text();
    }

    // The caret at the start: before a number; a date or time has its
    // first section chosen, as clicking into it does (typed digits replace it).
    static void caretToStart(QAbstractSpinBox* spin)
    {
        if (auto* dt = qobject_cast<QDateTimeEdit*>(spin)) {
            dt->setCurrentSectionIndex(0);
            dt->setSelectedSection(dt->sectionAt(0));
        } else {
            QTest::keyClick(spin, Qt::Key_Home);
        }
    }

    void probeSpin(QAbstractSpinBox* spin)
    {
        if (!typeable(spin, spin->isReadOnly()))
            return;
        std::unique_ptr<QAbstractSpinBox> twin = twinOf(spin);
        if (!twin) {
            m_untested[nameOf(spin)] = QStringLiteral("a spin box of its own kind");
            return;
        }
        auto* dateTime = qobject_cast<QDateTimeEdit*>(spin);
        QLineEdit* edit = editOf(spin);
        QLineEdit* twinEdit = editOf(twin.get());
        // A number: a first value typed over the whole, then keys in front of
        // it; a date or time: keys over its first section.
        const auto seedTwin = [&](const QString& seed) {
            if (dateTime)
                static_cast<QDateTimeEdit*>(twin.get())->setDateTime(dateTime->dateTime());
            else
                typeOver(twin.get(), seed);
        };
        const QStringList seeds = dateTime ? QStringList{QString()}
                                           : QStringList{QStringLiteral("5"), QStringLiteral("1"), QString()};
        for (const QString& seed : seeds) {
            for (const QString& keys : {QStringLiteral("12"), QStringLiteral("-1"), QStringLiteral("01"),
                                        QStringLiteral("10"), QStringLiteral("20")}) {
                seedTwin(seed);
                const QString before = twinEdit->text();
                const QString beforeClean = cleanTextOf(twin.get());
                caretToStart(twin.get());
                typeKeys(twin.get(), keys);
                if (twinEdit->text() == before ||
                    (!dateTime && cleanTextOf(twin.get()) != keys + beforeClean))
                    continue; // the field does not take these keys
                if (!dateTime)
                    typeOver(spin, seed);
                // What the field made of the value typed over it is the start.
                const QString seeded = edit->text();
                seedTwin(cleanTextOf(spin));
                caretToStart(twin.get());
                typeKeys(twin.get(), keys);
                caretToStart(spin);
                typeKeys(spin, keys);
                if (edit->text() == seeded)
                    continue; // the field's own key filter refuses them
                m_typed.insert(nameOf(spin));
                if (edit->text() != twinEdit->text() || edit->cursorPosition() != twinEdit->cursorPosition())
                    fault(spin, QStringLiteral("typing \"%1\" at the start shows %2, not %3")
                                    .arg(keys, shown(edit->text(), edit->cursorPosition()),
                                         shown(twinEdit->text(), twinEdit->cursorPosition())));
                return;
            }
        }
        m_untested[nameOf(spin)] = QStringLiteral("takes none of the keys tried");
    }

    template <class Edit>
    void probeText(Edit* edit, bool readOnly)
    {
        if (!typeable(edit, readOnly))
            return;
        m_typed.insert(nameOf(edit));
        QString seed = edit->toPlainText();
        if (seed.isEmpty()) {
            typeKeys(edit, QStringLiteral("mar"));
            seed = edit->toPlainText();
        }
        QTest::keyClick(edit, Qt::Key_Home, Qt::ControlModifier);
        typeKeys(edit, QStringLiteral("xy"));
        const int caret = edit->textCursor().position();
        if (edit->toPlainText() != QStringLiteral("xy") + seed || caret != 2)
            fault(edit, QStringLiteral("typing \"xy\" at the start shows %1, not %2")
                            .arg(shown(edit->toPlainText(), caret), shown(QStringLiteral("xy") + seed, 2)));
    }

    std::map<QString, QString> m_leftOut;
    std::map<QString, QString> m_untested;
    std::set<QString> m_typed;
    QStringList m_faults;
    bool m_again = false;
};
