#pragma once

#include <string>
#include <vector>

namespace vantrel::qt {
class QtMainWindow;
}

namespace vantrel::test {

class ProgramFolder;

// A problem of the library that ships with the program (data/).
struct ShippedProblem {
    std::string model;    // folder name under Models
    std::string problem;  // folder name under the model's Problems
};

// Every shipped problem, in name order of model and problem.
std::vector<ShippedProblem> ShippedProblems();

// Copies the shipped library (articles and help texts) into the folder.
void CopyShippedLibrary(ProgramFolder& folder);

// Makes the model and problem of `programFolder` current and shows them as
// choosing them does: the model article first, then the problem in the
// viewer. Returns whether the problem's page has loaded.
bool ShowProblem(qt::QtMainWindow& window, const std::string& programFolder, const ShippedProblem& p);

}  // namespace vantrel::test
