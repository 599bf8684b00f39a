#pragma once
// The text files of the demo folder: the data files of the "Data" folder
// and the stage files of the shaders, written for the project.

#include <string>
#include <utility>
#include <vector>

namespace DemoData {

// (file name in "Data", content) of every data file.
const std::vector<std::pair<std::string, std::string>>& dataTexts();

// (path in "Data/HelpPlain", content) of every help page: the welcome page
// the help window opens first and two topics in an expanded folder.
const std::vector<std::pair<std::string, std::string>>& helpPageTexts();
// The picture of the help library, beside the topics (the window lists
// pages only).
inline constexpr const char* helpPictureName = "1.+.Topics/Screen.png";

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
