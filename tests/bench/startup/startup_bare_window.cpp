// The reference the client's start-up is measured against: a bare window of
// the client's size with one text, drawn 60 times a second until it is
// closed. Once the first frame is shown it creates the marker file named by
// its first argument, which the benchmark script waits for. With a third
// argument it writes the number of frames shown so far into that file once
// a second (the world-at-rest script reads its frame rate there).
//
//   startup_bare_window <marker file> [font file] [frames file]

#include <SFML/Graphics/Font.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Window/Event.hpp>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: startup_bare_window <marker file> [font file] [frames file]\n");
        return 2;
    }
    const std::string marker = argv[1];
    const std::string fontFile =
        argc > 2 && *argv[2] != '\0' ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    const std::string framesFile = argc > 3 ? argv[3] : "";
    sf::Font font;
    if (!font.loadFromFile(fontFile)) {
        std::fprintf(stderr, "startup_bare_window: no font '%s'\n", fontFile.c_str());
        return 1;
    }
    sf::RenderWindow window(sf::VideoMode(1024, 768), "Bare window", sf::Style::Titlebar | sf::Style::Close);
    window.setFramerateLimit(60);
    const sf::Text text("A bare window with one text", font, 24);
    bool marked = false;
    unsigned long frames = 0;
    while (window.isOpen()) {
        sf::Event event{};
        while (window.pollEvent(event))
            if (event.type == sf::Event::Closed)
                window.close();
        window.clear(sf::Color::Black);
        window.draw(text);
        window.display();
        if (!framesFile.empty() && ++frames % 60 == 0)
            std::ofstream(framesFile) << frames << "\n";
        if (!marked) {
            std::ofstream(marker) << "shown\n";
            marked = true;
        }
    }
    return 0;
}
