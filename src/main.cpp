// calculatrice: adds and subtracts complex numbers whose real and imaginary values are
// integers, at the console.
//
// The whole dialogue is in French; the exact texts, blanks included, belong to what users
// and their scripts rely on, so every byte written here is deliberate.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <optional>
#include <string_view>

namespace {

// ---------------------------------------------------------------------------------------------
// Complex numbers with integer real and imaginary values

struct complexe {
    std::int32_t a; // real
    std::int32_t b; // imaginary
};

// Real and imaginary values each wrap around modulo 2^32. Signed overflow is undefined
// behaviour, so the sum and the difference are taken on unsigned values, where wrapping is the
// rule, and brought back to the signed range by a conversion that C++20 defines as modular.
constexpr std::int32_t somme_32(std::int32_t x, std::int32_t y)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y));
}

constexpr std::int32_t difference_32(std::int32_t x, std::int32_t y)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) - static_cast<std::uint32_t>(y));
}

complexe addition(complexe z1, complexe z2)
{
    return {somme_32(z1.a, z2.a), somme_32(z1.b, z2.b)};
}

complexe soustraction(complexe z1, complexe z2)
{
    return {difference_32(z1.a, z2.a), difference_32(z1.b, z2.b)};
}

// ---------------------------------------------------------------------------------------------
// Operation dialogues

// Whatever was written must be on the screen (or in the pipe) before the program waits for an
// answer. If it cannot get there, nobody sees the questions, and reading on would only consume
// input for nothing: the caller stops instead.
bool question_visible()
{
    return static_cast<bool>(std::cout.flush());
}

// Asks for one number until a valid 32-bit integer is typed. Returns nothing when the input ends
// first or the question cannot be shown: the calculation then cannot be done.
std::optional<std::int32_t> lit_entier(std::string_view invite)
{
    for (;;) {
        std::cout << invite;
        if (!question_visible()) {
            return std::nullopt;
        }
        std::int32_t valeur{};
        if (std::cin >> valeur) {
            return valeur;
        }
        // A read that hit the end of the input (or an unreadable input) cannot succeed by asking
        // again. The line end closes the prompt's line so that the terminal is left tidy.
        if (std::cin.eof() || std::cin.bad()) {
            std::cout << std::endl;
            return std::nullopt;
        }
        std::cout << "Saisie invalide : entrez un entier entre -2147483648 et 2147483647"
                  << std::endl;
        // The rest of a mistyped line is dropped, so that one typing error gives one message.
        std::cin.clear();
        std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
}

std::optional<complexe> lit_complexe(std::string_view titre, std::string_view invite_b)
{
    std::cout << titre << std::endl;
    const auto a = lit_entier(" a = ");
    if (!a) {
        return std::nullopt;
    }
    const auto b = lit_entier(invite_b);
    if (!b) {
        return std::nullopt;
    }
    return complexe{*a, *b};
}

// The two dialogues follow the same steps; they differ only in the prompt for Z1's imaginary value
// (the addition's has a second blank), the operation and the label of the result.
// Returns whether the calculation was done.
bool Nmbre_complex_operation(std::string_view invite_b1, complexe (*operation)(complexe, complexe),
                             std::string_view libelle)
{
    const auto z1 = lit_complexe("Entrez Z1", invite_b1);
    if (!z1) {
        return false;
    }
    const auto z2 = lit_complexe("Entrez Z2", " b = ");
    if (!z2) {
        return false;
    }
    const complexe z = operation(*z1, *z2);
    std::cout << libelle << z.a << " + " << z.b << "i" << std::endl;
    return true;
}

bool Nmbre_complex_addition()
{
    return Nmbre_complex_operation(" b =  ", addition, " Z1 + Z2 = ");
}

bool Nmbre_complex_soustraction()
{
    return Nmbre_complex_operation(" b = ", soustraction, " Z1 - Z2 = ");
}

// ---------------------------------------------------------------------------------------------
// Main menu

// Runs calculations until the user leaves. Returns false when a calculation that was asked for
// could not be done.
bool Menu_principal()
{
    char choix = '3';
    do {
        std::cout << "MENU" << std::endl
                  << "1-Addition de deux nombres complexes" << std::endl
                  << "2-Soustraction de deux nombres complexes" << std::endl
                  << "3-SORTIR" << std::endl;
        // The end of the input leaves the menu like any choice other than 1 and 2.
        if (!question_visible() || !(std::cin >> choix)) {
            choix = '3';
        }
        bool fait = true;
        switch (choix) {
        case '1':
            fait = Nmbre_complex_addition();
            break;
        case '2':
            fait = Nmbre_complex_soustraction();
            break;
        default:
            choix = '3';
        }
        if (!fait) {
            return false;
        }
    } while (choix != '3');
    return true;
}

} // namespace

// Command-line arguments are ignored: the program takes everything from its dialogue.
int main()
{
    // The streams are not shared with C's stdio, so they can read and write through buffers of
    // their own instead of one character at a time: piped input is read several times faster.
    // Flushing stays as the dialogue needs it: at each line end and before each read.
    std::ios::sync_with_stdio(false);
    const bool tout_calcule = Menu_principal();
    // Leaving with status 0 when the dialogue never reached the screen would report a failure as
    // a success.
    if (!std::cout.flush()) {
        std::cerr << "calculatrice : impossible d'ecrire sur la sortie standard" << std::endl;
        return 2;
    }
    return tout_calcule ? EXIT_SUCCESS : EXIT_FAILURE;
}
