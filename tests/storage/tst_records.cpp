/*
 * Checks the fixed-size record layouts of service sheets and drivers. Each field is stored as one
 * length byte followed by CP1252 text, padded to the field's capacity. Text is trimmed when
 * written and cut to capacity, and a shorter value zeroes what a longer one left. When reading, a
 * damaged length byte is clamped to the field's own capacity, and the raw bytes are kept exactly
 * as read.
 */
#include "storage/DriverRecord.h"
#include "storage/ServiceSheetRecord.h"

#include <QTest>

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The layouts are what other programs read: check a few offsets against the published table.
    void layoutsMatchTheFileFormat()
    {
        QCOMPARE(sheet::kLayout.offset(int(sheet::Field::Vettore)), 125);
        QCOMPARE(sheet::kLayout.offset(int(sheet::Field::Committente)), 657);
        QCOMPARE(driver::kLayout.offset(int(driver::Field::Cap)), 274);
        QCOMPARE(driver::kLayout.offset(int(driver::Field::File01)), 1700);
        // Fields are found by their lower-case name; an unknown name gives -1.
        QCOMPARE(sheet::kLayout.indexOf(QLatin1StringView("targa")), int(sheet::Field::Targa));
        QCOMPARE(driver::kLayout.indexOf(QLatin1StringView("nessuno")), -1);
    }

    void fieldsAreEncodedAsShortStrings()
    {
        ServiceSheetRecord r;
        r.setText(sheet::Field::Tipo, u"  b  "_qs);
        r.setText(sheet::Field::Vettore, u" Città € "_qs);
        const QByteArray &b = r.bytes();
        QCOMPARE(b.size(), 2716);
        // "  b  " is trimmed to one character: length byte 1 at offset 21, then 'b'.
        QCOMPARE(b.mid(21, 2), QByteArray("\x01"
                                          "b"));
        // " Città € " trims to 7 characters; à and € each take one CP1252 byte, so the length byte
        // is 7 and 8 bytes are used.
        QCOMPARE(b.mid(125, 8), QByteArray("\x07"
                                           "Citt\xe0 \x80"));
        QCOMPARE(r.text(sheet::Field::Vettore), u"Città €"_qs);
        QCOMPARE(r.text(sheet::Field::Numero), QString());
    }

    void overlongTextIsCutToCapacity()
    {
        ServiceSheetRecord r;
        // Vettore holds 250 bytes, so 300 characters are cut to 250 and the length byte says 250.
        r.setText(sheet::Field::Vettore, QString(300, u'x'));
        r.setText(sheet::Field::Conducente, u"next"_qs);
        QCOMPARE(r.text(sheet::Field::Vettore), QString(250, u'x'));
        QCOMPARE(quint8(r.bytes()[125]), quint8(250));
        // Conducente is read back intact, so the overlong text did not spill past Vettore's
        // capacity.
        QCOMPARE(r.text(sheet::Field::Conducente), u"next"_qs);
        // A shorter text written later leaves nothing of the longer one behind.
        r.setText(sheet::Field::Vettore, u"ab"_qs);
        // The 251 bytes are the length byte plus the 250-byte capacity: "ab" and then 248 zero
        // bytes.
        QCOMPARE(r.bytes().mid(125, 251), QByteArray("\x02"
                                                     "ab") +
                                              QByteArray(248, '\0'));
    }

    void damagedLengthByteStaysInsideItsField()
    {
        QByteArray bytes(2716, 'Z');
        // Tipo's capacity is 1, so the 255 is clamped and the read gives a single 'Z'.
        bytes[21] = char(0xFF); // tipo: capacity 1, length says 255
        // Id's length byte sits at offset 23, straight after Tipo's two bytes (21 and 22).
        bytes[23] = char(3);    // id
        ServiceSheetRecord r(bytes);
        QCOMPARE(r.text(sheet::Field::Tipo), u"Z"_qs);
        QCOMPARE(r.text(sheet::Field::Id), u"ZZZ"_qs);
        QCOMPARE(r.bytes(), bytes); // kept as read
    }

    void yesNoFlagsHaveTheirBytes()
    {
        DriverRecord r;
        r.setText(driver::Field::Ferie, driver::kYes);
        r.setText(driver::Field::Trasferte, driver::kNo);
        // Each flag is a length byte of 2 followed by two bytes; Ferie starts at 1694 and
        // Trasferte at 1697, ending where File01 begins at 1700.
        QCOMPARE(r.bytes().mid(1694, 6), QByteArray("\x02\x53\xEC\x02\x4E\x6F"));
        QCOMPARE(r.text(driver::Field::Ferie), driver::kYes);
    }
};

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
