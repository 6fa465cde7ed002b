// The property list of a data type's parameters: one row per input field with its value. Boolean and
// pick-only fields are chosen from their lists, other pick lists are offered beside typing, integer
// and float fields take numbers only, required fields are shown bold and refuse an empty value.
// The fields belong to the schema or the domain; the list keeps pointers to them while it shows them.
#pragma once

#include <QTableWidget>
#include <optional>
#include <vector>

class TDataTypeDef;
class TInputField;
class TInputFields;
class TInputFieldValues;

class TParameterList : public QTableWidget {
    Q_OBJECT
public:
    explicit TParameterList(QWidget* Parent = nullptr);

    // Fields may be none (a type without definition): the list is then empty. The fields that
    // Template names ("%LENGTH%") come first, in its order: a type's parameters read as its script
    // writes them (LENGTH before DECIMALS); the others follow in the list's order.
    void Load(const TInputFields* Fields, const TInputFieldValues& Values,
              const QString& Template = QString());
    // The parameters of a data type (none without one).
    void Load(const TDataTypeDef* Type, const TInputFieldValues& Values);
    // Values as the rows hold them, one line per field (an empty value removes the line).
    void Store(TInputFieldValues& Values) const;
    // The first required field without value: "Value required for ..."; none when all are given.
    std::optional<QString> Check() const;
    // Every row back to its field's default.
    void ResetDefaults();
    const TInputField* Field(int Row) const { return FFields[size_t(Row)]; }

Q_SIGNALS:
    void valuesEdited();

private:
    std::vector<const TInputField*> FFields;
};
