#pragma once
// The text files of the demo folder: the data files of the "Data" folder
// and the stage files of the shaders, written for the project.

#include <string>
#include <utility>
#include <vector>

namespace DemoData {

// (file name in "Data", content) of every data file.
const std::vector<std::pair<std::string, std::string>>& dataTexts();

// The client's change history ("Changelog.xml" in the program folder),
// which the launcher's Client changes tab shows.
std::string changelogText();

// A post-processing shader's fragment stage, which passes the texture
// through (tinted by "col0" for the tinting shader).
std::string fragmentShaderText(const std::string& shaderName);
// The point light's two stages.
std::string pointLightVertexText();
std::string pointLightFragmentText();

} // namespace DemoData
