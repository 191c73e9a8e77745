#pragma once

#include <QIcon>
#include <QString>

#include <vector>

// The contacts data module's image list: the pictures that the buttons of
// both sides carry, addressed by their fixed numbers. Each picture is made at
// 20 x 20 pixels and at 40 x 40 for screens of twice the density, from the
// table "imagelist.txt" of the program folder's "dll/images/": a drawing of
// the icon theme (copied beside the table by the build) or a picture drawn
// from the glyph font "KSTRFont" (which must be registered before the first
// picture is painted).
class PictureList {
public:
    static constexpr int kSize = 20;

    // The table and drawings of folder (ends with "/"); empty: the program
    // folder's "dll/images/". Nothing is read until a picture is asked for.
    explicit PictureList(const QString& folder = QString());

    // Picture index; a null icon when the list has no such entry or its
    // source could not be read (a button then keeps its caption): a theme
    // drawing whose file is not there or not readable, a kind the list does
    // not know. The picture is drawn when Qt first asks for its pixels (a
    // button on a hidden page costs nothing), once for all the buttons that
    // carry it; a theme file that is there but holds no drawing then paints
    // nothing.
    QIcon icon(int index);
    // Number of entries of the table.
    int count();

    // One picture of a table row drawn at size x size pixels (transparent
    // where nothing is drawn); a null image when the source cannot be read.
    // kind and source as in the table; folder holds the theme's drawings.
    static QImage drawPicture(const QString& kind, const QString& source, int size, const QString& folder);

private:
    void load();

    QString m_folder;
    // A row of the table: what to draw, and its icon once asked for.
    struct Entry {
        QString Kind, Source;
        bool Made = false;
        QIcon Icon;
    };
    bool m_loaded = false;
    std::vector<Entry> m_entries;
};
