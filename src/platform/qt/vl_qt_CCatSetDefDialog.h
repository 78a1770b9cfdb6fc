// vl_qt_CCatSetDefDialog: the dialog that asks for a new category set's name and categories.
#pragma once

#include "vl_CAbsCatPopupHandler.h"

#include <QDialog>

#include <string>

class QLineEdit;

// "Define a New Category Set": a set name and its categories ("Use commas to separate
// categories"), OK and Cancel. The categories field has the keyboard when it opens. Each
// text reads back as at most kMaxBytes bytes of UTF-8 (never a cut character). Modal over
// its parent. Main thread only.
class vl_qt_CCatSetDefDialog : public QDialog {
public:
    static constexpr size_t kMaxBytes = 1024;

    explicit vl_qt_CCatSetDefDialog(QWidget* parent);

    // Both fields, the name's caret at its start.
    void SetTexts(const std::string& name, const std::string& categories);
    void GetTexts(std::string& name, std::string& categories) const;
    // Runs the dialog with the texts; on OK they hold what the user typed (true), on
    // Cancel they stay as they were (false).
    bool Run(std::string& name, std::string& categories);

    QLineEdit& GetNameField() const { return *mName; }
    QLineEdit& GetCategoriesField() const { return *mCategories; }

private:
    QLineEdit* mName;
    QLineEdit* mCategories;
};

// The program's category set dialog for the category popups: the dialog above, modal over
// the owner's window (or the active window when the owner has none).
class vl_qt_CCategorySetDialogService : public vl_MCategorySetDialog {
public:
    bool Run(qel_CHostWindow* owner, qel_CString& name, qel_CString& definition) override;
};

// The UTF-8 of text, cut to at most maxBytes bytes at a character boundary.
std::string vl_qt_CutUtf8(const QString& text, size_t maxBytes);
