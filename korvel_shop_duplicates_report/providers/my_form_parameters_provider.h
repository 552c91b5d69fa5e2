#pragma once

#include "pkg_simple_runner/providers/form_parameters_provider.h"

#include <string>

namespace korvel
{

// The application's form parameters. The form takes no input: validating it fixes the output file
// in the user's Downloads folder, named after the present moment, and marks the form valid.
class MyFormParametersProvider : public ks::FormParametersProvider
{
public:
    // Sets the output file to <Downloads>/Korvel_shop_report_<local date-time>.txt (time from
    // ks::Clock) and the form-valid flag read at `context` to true, and answers that flag. The
    // listeners of these parameters are told every time, also when the name did not change.
    // The Downloads folder is found again at every call, and a report file is tried there (made
    // and removed at once). A folder that cannot be made, or that takes no file, sets no file: the
    // window is told why (a line of the log and a notice, in its language), the flag is set all
    // the same and the answer is false.
    // Fails when no MyFormIsValidProvider is provided above `context`.
    bool doValidate(QWidget* context) override;

    // True while no output file is set.
    bool isEmpty() const { return !file().has_value(); }

    // "Korvel_shop_report_<date-time fit for a file name>.txt" for the present moment, e.g.
    // Korvel_shop_report_2025-03-14_09-05-07-250.txt.
    std::string getExportFilename() const;
};

} // namespace korvel
