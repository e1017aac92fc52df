/*
 * Checks that the runner's --help text and the README's table of runner commands name the same
 * command forms, no more and no fewer. readmeCommandForms reads README.md from the folder in
 * QUELMORA_SOURCE_DIR, or the working directory if it is unset, and collects the code spans of
 * each table row's first cell. helpCommandForms takes RunnerOptions::usage() from its "commands,
 * one a line" heading onward and splits the lines after it at ", ". The test compares the two sets
 * both ways.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/RunnerOptions.h"

namespace {

// The command forms of the README's table of runner commands: the code spans
// of each row's first cell ("`back`, `tab N`"), with "\|" read as "|".
std::set<std::string> readmeCommandForms()
{
    const char* source = std::getenv("QUELMORA_SOURCE_DIR");
    std::ifstream readme(std::string(source ? source : ".") + "/README.md");
    std::set<std::string> forms;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // Rows count only after the header row. The separator row is skipped, and the first line
        // not starting "| `" ends the table, so later tables are never read.
        if (line.starts_with("| command |")) {
            inTable = true;
            continue;
        }
        if (!inTable || line.starts_with("|---"))
            continue;
        if (!line.starts_with("| `"))
            break;
        // The first cell ends at the first "|" that is not written "\|".
        std::size_t end = 1;
        // For "| `a\|b` | x |" the "|" after the backslash is passed over and the one before " x"
        // ends the cell. With no unescaped "|", end is npos and the cell runs to the line's end.
        while ((end = line.find('|', end + 1)) != std::string::npos && line[end - 1] == '\\') {
        }
        std::string cell = line.substr(1, end - 1);
        for (std::size_t at = cell.find("\\|"); at != std::string::npos; at = cell.find("\\|", at))
            cell.replace(at, 2, "|");
        // Backticks pair up in order: "`back`, `tab N`" yields "back" and "tab N". A lone
        // unmatched backtick ends the cell.
        for (std::size_t open = cell.find('`'); open != std::string::npos; open = cell.find('`', open)) {
            const std::size_t close = cell.find('`', open + 1);
            if (close == std::string::npos)
                break;
            forms.insert(cell.substr(open + 1, close - open - 1));
            open = close + 1;
        }
    }
    return forms;
}

// The command forms that --help lists after "commands, one a line", split at ", ".
std::set<std::string> helpCommandForms()
{
    const std::string usage = runner::RunnerOptions::usage();
    // usage() must contain the heading, or find gives npos and substr throws.
    std::istringstream lines(usage.substr(usage.find("commands, one a line")));
    std::string heading;
    std::getline(lines, heading);
    std::string text;
    for (std::string line; std::getline(lines, line);)
        text += line.substr(line.find_first_not_of(' ')) + (line.ends_with(",") ? " " : ", ");
    std::set<std::string> forms;
    // The trailing ", " leaves start equal to text.size() after the last form, so no empty form is
    // added.
    for (std::size_t start = 0, comma; start < text.size(); start = comma + 2) {
        comma = text.find(", ", start);
        if (comma == std::string::npos)
            comma = text.size();
        forms.insert(text.substr(start, comma - start));
    }
    return forms;
}

} // namespace

TEST(RunnerHelpTest, HelpNamesEveryCommandOfTheReadmesTableAndNoOther)
{
    const auto readme = readmeCommandForms();
    const auto help = helpCommandForms();
    // Without this guard, a README that was not found would give an empty set and the first loop
    // would pass vacuously.
    ASSERT_GT(readme.size(), 20u) << "the README's table of commands was not found";
    for (const auto& form : readme)
        EXPECT_TRUE(help.count(form)) << "--help leaves out " << form << "\n" << runner::RunnerOptions::usage();
    for (const auto& form : help)
        EXPECT_TRUE(readme.count(form)) << "--help names " << form << ", which the README's table does not";
}
