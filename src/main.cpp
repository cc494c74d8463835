// calculatrice: adds and subtracts complex numbers whose real and imaginary values are
// integers, at the console.
//
// The whole dialogue is in French; the exact texts, blanks included, belong to what users
// and their scripts rely on, so every byte written here is deliberate.

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <iterator>
#include <limits>
#include <memory>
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
// How a run goes on or ends

// Every step of the dialogue says whether the run goes on, and if not, why it ends; main alone
// turns the reason into the exit status and the message.
enum class suite : std::uint8_t {
    continuer,
    quitter,             // the user left the menu
    entree_terminee,     // the input ended in the middle of a calculation
    lecture_impossible,  // standard input could not be read
    ecriture_impossible, // standard output could not be written
};

// ---------------------------------------------------------------------------------------------
// Writing

// A character as the streams' buffers give and take it, or the end of the input.
using caractere = std::istream::traits_type;
using code = caractere::int_type;

bool fin(code c)
{
    return caractere::eq_int_type(c, caractere::eof());
}

// Runs one write on the output's buffer, which says whether it succeeded. Text goes straight
// into the buffer, as answers are read straight from the input's: the stream's checks around
// every piece cost more than the piece. A write that fails marks the stream, as its own writes
// would, and nothing more is written.
template <typename Ecriture> bool sortie(Ecriture ecriture)
{
    if (std::cout.good() && !ecriture(*std::cout.rdbuf())) {
        std::cout.setstate(std::ios::badbit);
    }
    return std::cout.good();
}

void ecrit(std::string_view texte)
{
    const auto taille = static_cast<std::streamsize>(texte.size());
    sortie([&](std::streambuf& tampon) { return tampon.sputn(texte.data(), taille) == taille; });
}

// In plain decimal: a minus sign before a negative value, nothing else around the digits.
void ecrit(std::int32_t nombre)
{
    // Ten digits and a sign.
    std::array<char, std::numeric_limits<std::int32_t>::digits10 + 2> chiffres{};
    char* const bout = std::to_chars(chiffres.data(), std::to_address(chiffres.end()), nombre).ptr;
    ecrit({chiffres.data(), static_cast<std::size_t>(std::distance(chiffres.data(), bout))});
}

// Sends what was written on its way; says whether everything could be.
bool envoie()
{
    return sortie([](std::streambuf& tampon) { return tampon.pubsync() != -1; });
}

// Every line end is sent at once, so that a line is never left waiting in the buffer.
void ligne(std::string_view texte)
{
    ecrit(texte);
    sortie([](std::streambuf& tampon) { return !fin(tampon.sputc('\n')); });
    envoie();
}

// Whatever was written must be on the screen (or in the pipe) before the program waits for an
// answer. If it cannot get there, nobody sees the questions, and reading on would only consume
// input for nothing: the run stops instead.
suite question_visible()
{
    return envoie() ? suite::continuer : suite::ecriture_impossible;
}

// ---------------------------------------------------------------------------------------------
// Reading the input

// The program reads its answers itself, through the input's stream buffer, so that the dialogue
// is the same on every library and memory stays flat: however long a number or a line is, it is
// read through, never stored.

// A read that failed: GCC's library marks it on the stream; LLVM's and Microsoft's read through
// C's stdin, which keeps the mark.
bool lecture_en_panne()
{
    return std::cin.bad() || std::ferror(stdin) != 0;
}

// Why the input gave nothing more: its end, or a read that failed.
suite fin_de_l_entree(suite a_la_fin)
{
    return lecture_en_panne() ? suite::lecture_impossible : a_la_fin;
}

// Blanks, tabs, line ends and the other standard white-space characters.
bool blanc(code c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Runs one read on the input's buffer; the read returns the character it stopped at, left in
// the input, or the end of the input. The stream's own reads catch what GCC's file buffer throws
// when a read fails, and mark the stream; reads made on the buffer itself do the same here, so
// that every failure is told alike. They also mark the end of the input, so that no later read
// waits for more: at a terminal, the end is typed once.
template <typename Lecture> code lit(std::istream& entree, Lecture lecture)
{
    code c = caractere::eof();
    if (entree.good()) {
        try {
            c = lecture(*entree.rdbuf());
        } catch (const std::exception&) {
            entree.setstate(std::ios::badbit);
        }
        if (fin(c)) {
            entree.setstate(std::ios::eofbit);
        }
    }
    return c;
}

code apres_les_blancs(std::streambuf& tampon)
{
    code c = tampon.sgetc();
    while (blanc(c)) {
        c = tampon.snextc();
    }
    return c;
}

// Drops what is left of the current line, its line end included.
void saute_la_ligne(std::istream& entree)
{
    lit(entree, [](std::streambuf& tampon) {
        code c = tampon.sgetc();
        while (!fin(c) && c != '\n') {
            c = tampon.snextc();
        }
        return fin(c) ? c : tampon.sbumpc();
    });
}

// What one attempt at reading a number found: a value, a word that is no integer, or nothing at
// all because the input ran out.
struct nombre_lu {
    std::optional<std::int32_t> valeur;
    bool entree_epuisee{};
};

// A number is a whole word: an optional sign and decimal digits, then white space or the end of
// the input. Anything else straight after the digits (4x, 3,5, 1-2) makes the whole word no
// number, rather than a number followed by the start of the next answer. The white space after
// the word stays in the input. Only the value so far is kept: past the 32-bit range the digits
// are read through and the word is refused.
nombre_lu lit_nombre(std::istream& entree)
{
    bool negatif = false;
    bool chiffres = false;
    bool hors_bornes = false;
    std::uint32_t grandeur = 0;
    const code c = lit(entree, [&](std::streambuf& tampon) {
        code suivant = apres_les_blancs(tampon);
        negatif = suivant == '-';
        if (suivant == '-' || suivant == '+') {
            suivant = tampon.snextc();
        }
        constexpr std::uint32_t base = 10;
        // The magnitude may reach 2^31 only for a negative number.
        const std::uint32_t maximum = negatif ? 2147483648U : 2147483647U;
        while (suivant >= '0' && suivant <= '9') {
            const auto chiffre = static_cast<std::uint32_t>(suivant - '0');
            chiffres = true;
            if (grandeur > (maximum - chiffre) / base) {
                hors_bornes = true;
            } else {
                grandeur = grandeur * base + chiffre;
            }
            suivant = tampon.snextc();
        }
        return suivant;
    });
    // A number cut short by a failed read is not the number that was typed.
    if (fin(c) && (!chiffres || hors_bornes || lecture_en_panne())) {
        return {std::nullopt, true};
    }
    if (!chiffres || hors_bornes || !(fin(c) || blanc(c))) {
        return {std::nullopt, false};
    }
    // Negation is taken on the unsigned magnitude, where 2^31 has a place, and brought back to
    // the signed range by C++20's modular conversion.
    return {static_cast<std::int32_t>(negatif ? 0U - grandeur : grandeur), false};
}

struct entier_lu {
    std::int32_t valeur;
    suite etat;
};

// Asks for one number until a valid 32-bit integer is typed.
entier_lu lit_entier(std::string_view invite)
{
    for (;;) {
        ecrit(invite);
        if (const suite etat = question_visible(); etat != suite::continuer) {
            return {0, etat};
        }
        const nombre_lu nombre = lit_nombre(std::cin);
        if (nombre.valeur) {
            return {*nombre.valeur, suite::continuer};
        }
        // An input that has ended or failed cannot give an answer by asking again. The line end
        // closes the prompt's line so that the terminal is left tidy.
        if (nombre.entree_epuisee) {
            ligne("");
            return {0, fin_de_l_entree(suite::entree_terminee)};
        }
        ligne("Saisie invalide : entrez un entier entre -2147483648 et 2147483647");
        // The rest of a mistyped line is dropped, so that one typing error gives one message.
        saute_la_ligne(std::cin);
    }
}

// ---------------------------------------------------------------------------------------------
// Operation dialogues

struct complexe_lu {
    complexe z;
    suite etat;
};

complexe_lu lit_complexe(std::string_view titre, std::string_view invite_b)
{
    ligne(titre);
    const entier_lu a = lit_entier(" a = ");
    if (a.etat != suite::continuer) {
        return {{}, a.etat};
    }
    const entier_lu b = lit_entier(invite_b);
    return {{a.valeur, b.valeur}, b.etat};
}

// The two dialogues follow the same steps; they differ only in the prompt for Z1's imaginary value
// (the addition's has a second blank), the operation and the label of the result.
suite Nmbre_complex_operation(std::string_view invite_b1, complexe (*operation)(complexe, complexe),
                              std::string_view libelle)
{
    const complexe_lu z1 = lit_complexe("Entrez Z1", invite_b1);
    if (z1.etat != suite::continuer) {
        return z1.etat;
    }
    const complexe_lu z2 = lit_complexe("Entrez Z2", " b = ");
    if (z2.etat != suite::continuer) {
        return z2.etat;
    }
    const complexe z = operation(z1.z, z2.z);
    ecrit(libelle);
    ecrit(z.a);
    ecrit(" + ");
    ecrit(z.b);
    ligne("i");
    return suite::continuer;
}

suite Nmbre_complex_addition()
{
    return Nmbre_complex_operation(" b =  ", addition, " Z1 + Z2 = ");
}

suite Nmbre_complex_soustraction()
{
    return Nmbre_complex_operation(" b = ", soustraction, " Z1 - Z2 = ");
}

// ---------------------------------------------------------------------------------------------
// Main menu

// Shows the menu and reads the choice; any character other than 1 and 2, and the end of the
// input, leave.
suite choix_du_menu()
{
    ligne("MENU");
    ligne("1-Addition de deux nombres complexes");
    ligne("2-Soustraction de deux nombres complexes");
    ligne("3-SORTIR");
    if (const suite etat = question_visible(); etat != suite::continuer) {
        return etat;
    }
    const code choix = lit(std::cin, apres_les_blancs);
    if (fin(choix)) {
        return fin_de_l_entree(suite::quitter);
    }
    // Only the choice is taken: what follows it on the line is read by the next question.
    std::cin.rdbuf()->sbumpc();
    switch (choix) {
    case '1':
        return Nmbre_complex_addition();
    case '2':
        return Nmbre_complex_soustraction();
    default:
        return suite::quitter;
    }
}

// Runs calculations until the user leaves or a stream ends; says why the run ended.
suite Menu_principal()
{
    suite etat = suite::continuer;
    while (etat == suite::continuer) {
        etat = choix_du_menu();
    }
    return etat;
}

} // namespace

// Command-line arguments are ignored: the program takes everything from its dialogue.
int main()
{
    // The streams are not shared with C's stdio, so they can read and write through buffers of
    // their own instead of one character at a time: piped input is read several times faster.
    // Flushing stays as the dialogue needs it: at each line end and before each read.
    std::ios::sync_with_stdio(false);
    suite etat = Menu_principal();
    // A line end written after the last read, or an output that failed unseen, must not let a
    // lost dialogue end as a success.
    if (!envoie() && etat != suite::lecture_impossible) {
        etat = suite::ecriture_impossible;
    }
    switch (etat) {
    case suite::lecture_impossible:
        std::cerr << "calculatrice : impossible de lire stdin" << std::endl;
        return 2;
    case suite::ecriture_impossible:
        std::cerr << "calculatrice : impossible d'afficher sur stdout" << std::endl;
        return 2;
    case suite::entree_terminee:
        return 1;
    default:
        return 0;
    }
}
