// calculatrice: adds and subtracts complex numbers with integer parts, at the console.
//
// The dialogue is French. Its texts, blanks included, are what users and their scripts rely
// on, so every byte written here is deliberate.

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>

namespace {

// ---------------------------------------------------------------------------------------------
// Complex numbers: a is the real part, b the imaginary part.

struct complexe {
    std::int32_t a;
    std::int32_t b;
};

// Each part wraps around modulo 2^32. Signed overflow is undefined behaviour, so sums and
// differences are taken on unsigned values, where wrapping is the rule, then converted back,
// which C++20 defines as modular.
complexe addition(complexe z1, complexe z2)
{
    const auto a = static_cast<std::uint32_t>(z1.a) + static_cast<std::uint32_t>(z2.a);
    const auto b = static_cast<std::uint32_t>(z1.b) + static_cast<std::uint32_t>(z2.b);
    return {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)};
}

complexe soustraction(complexe z1, complexe z2)
{
    const auto a = static_cast<std::uint32_t>(z1.a) - static_cast<std::uint32_t>(z2.a);
    const auto b = static_cast<std::uint32_t>(z1.b) - static_cast<std::uint32_t>(z2.b);
    return {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b)};
}

// ---------------------------------------------------------------------------------------------
// How a run goes wrong, and where that is kept
//
// A failure is kept where the streams' own reads and writes would keep it, in their flags, and
// nothing else carries it: each routine below marks what it meets, leaves off once the stream it
// needs is no longer good, and main() reads the flags at the end to choose the exit status and
// the message.
// - cout bad: the output is lost, from a write or a flush that failed; nothing more is written,
//   and no question is waited for, since nobody would see it.
// - cin bad, or C's stdin in error: a read failed (which of the two depends on the C++ library,
//   see lecture_en_panne()).
// - cin failed: a calculation was cut short: the input ended or failed, or the output was lost,
//   before its last answer.
// - cin at its end alone: the input ended where a choice was awaited, which leaves as 3 does.

// ---------------------------------------------------------------------------------------------
// Writing

// Text goes straight into cout's stream buffer: the checks that the stream's own writes make
// around each piece cost more than the piece.
void ecrit(std::string_view texte)
{
    const auto taille = static_cast<std::streamsize>(texte.size());
    if (std::cout.good() && std::cout.rdbuf()->sputn(texte.data(), taille) != taille) {
        std::cout.setstate(std::ios::badbit);
    }
}

// In plain decimal: a minus sign before a negative value, nothing else around the digits.
void ecrit(std::int32_t nombre)
{
    std::array<char, 11> chiffres{}; // a sign and ten digits
    const char* const fin =
        std::to_chars(chiffres.data(), chiffres.data() + chiffres.size(), nombre).ptr;
    ecrit({chiffres.data(), fin});
}

void envoie()
{
    if (std::cout.good() && std::cout.rdbuf()->pubsync() == -1) {
        std::cout.setstate(std::ios::badbit);
    }
}

// Every line end flushes, so that no line is left waiting in the buffer.
void ligne(std::string_view texte)
{
    ecrit(texte);
    if (std::cout.good() && std::cout.rdbuf()->sputc('\n') == EOF) {
        std::cout.setstate(std::ios::badbit);
    }
    envoie();
}

// ---------------------------------------------------------------------------------------------
// Reading

// Answers are read a character at a time through cin's stream buffer. The stream's own reads
// could tell a whole word from a number followed by something else (>>, then peek() at what
// follows), but read this way memory stays flat with every standard library, GCC's, LLVM's and
// Microsoft's alike: however long a number or a line is, it is read through, never stored. And
// the checks that each of the stream's reads makes, a flush of cout among them, would cost more
// than the character.

// What passe() below passes over: blanks, tabs, line ends and the other standard white-space
// characters; the rest of a line; nothing.
bool blanc(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool pas_une_fin_de_ligne(int c)
{
    return c != '\n';
}

bool aucun(int /*c*/)
{
    return false;
}

// Every wait for input goes through here. Passes over the characters for which garde holds,
// taking them from the input, and gives the first other one, left there; EOF once the input has
// ended or a read has failed. GCC's file buffer throws when a read fails: as the stream's own
// reads would, this catches it and marks cin bad. The end is marked on cin too, so that no later
// read waits for more: at a terminal, the end is typed once. Inline, so that each caller's
// garde is compiled into the loop rather than called for every character: without it, GCC -O2
// keeps one passe() and calls garde through the pointer.
inline int passe(bool (*garde)(int))
{
    int c = EOF;
    if (std::cin.good()) {
        std::streambuf& entree = *std::cin.rdbuf();
        try {
            c = entree.sgetc();
            while (c != EOF && garde(c)) {
                c = entree.snextc();
            }
        } catch (const std::exception&) {
            std::cin.setstate(std::ios::badbit);
            c = EOF;
        }
        if (c == EOF) {
            std::cin.setstate(std::ios::eofbit);
        }
    }
    return c;
}

// The character at the front of the input, left there: a number is read by looking at each
// character before taking it, so that the one that ends the number stays for the next read.
// It passes over nothing, but waits as every read does, through passe(), which marks the end
// and a failed read.
inline int devant()
{
    return passe(aucun);
}

// Takes the character at the front, which the call just before it, devant() or passe(), has
// already brought into the buffer.
inline void prend()
{
    std::cin.rdbuf()->sbumpc();
}

// A read that failed: GCC's library marks it on cin (passe() above); LLVM's and Microsoft's
// read through C's stdin, which keeps it.
bool lecture_en_panne()
{
    return std::cin.bad() || std::ferror(stdin) != 0;
}

// Waits for the next word and gives its first character, left in the input; EOF if there is
// none. What was written is flushed first, so that the question is on the screen, or in the
// pipe, before the wait. If it cannot get there, nobody sees the question, and reading on would
// only consume input for nothing: nothing is read.
int debut_du_mot()
{
    envoie();
    if (!std::cout) {
        return EOF;
    }
    return passe(blanc);
}

// Drops what is left of the line, its line end included.
void saute_la_ligne()
{
    if (passe(pas_une_fin_de_ligne) == '\n') {
        prend();
    }
}

// A number is a whole word: an optional sign and decimal digits, then white space or the end of
// the input. Anything else straight after the digits (4x, 3,5, 1-2) makes the whole word no
// number, rather than a number followed by the next answer. The white space after the word stays
// in the input. Past the 32-bit range the digits are read through, and the word is refused.
std::optional<std::int32_t> lit_nombre()
{
    int c = devant();
    const bool negatif = c == '-';
    if (c == '-' || c == '+') {
        prend();
        c = devant();
    }
    // The magnitude may reach 2^31 only for a negative number.
    const std::uint32_t maximum = negatif ? 2147483648U : 2147483647U;
    std::uint32_t grandeur = 0;
    bool chiffres = false;
    bool hors_bornes = false;
    while (c >= '0' && c <= '9') {
        const auto chiffre = static_cast<std::uint32_t>(c - '0');
        if (grandeur > (maximum - chiffre) / 10) {
            hors_bornes = true;
        } else {
            grandeur = grandeur * 10 + chiffre;
        }
        chiffres = true;
        prend();
        c = devant();
    }
    if (!chiffres || hors_bornes || (c != EOF && !blanc(c))) {
        return std::nullopt;
    }
    // Negated on the unsigned magnitude, where 2^31 has a place, and converted back as above.
    return static_cast<std::int32_t>(negatif ? 0U - grandeur : grandeur);
}

// Asks for one part until a 32-bit integer is typed. A word that is no number gets the message
// and the rest of its line is dropped, so that one typing error gives one message; then the
// question comes again. Once the input has ended or failed, or the output has, there is no
// answer: the prompt's line is closed, to leave the terminal tidy, and cin is marked failed, as
// its own reads mark a number that the input ended before: the calculation is cut short.
std::optional<std::int32_t> lit_partie(std::string_view invite)
{
    ecrit(invite);
    while (debut_du_mot() != EOF) {
        const auto nombre = lit_nombre();
        // A word cut short by a failed read is not the word that was typed: no answer at all.
        if (lecture_en_panne()) {
            break;
        }
        if (nombre) {
            return nombre;
        }
        ligne("Saisie invalide : entrez un entier entre -2147483648 et 2147483647");
        saute_la_ligne();
        ecrit(invite);
    }
    ligne("");
    std::cin.setstate(std::ios::failbit);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Operation dialogues

std::optional<complexe> lit_complexe(std::string_view titre, std::string_view invite_b)
{
    ligne(titre);
    const auto a = lit_partie(" a = ");
    if (!a) {
        return std::nullopt;
    }
    const auto b = lit_partie(invite_b);
    if (!b) {
        return std::nullopt;
    }
    return complexe{*a, *b};
}

// The two dialogues follow the same steps. They differ only in the prompt for Z1's imaginary
// part (the addition's has a second blank), the operation and the result's label.
void Nmbre_complex_operation(std::string_view invite_b1, complexe (*operation)(complexe, complexe),
                             std::string_view libelle)
{
    const auto z1 = lit_complexe("Entrez Z1", invite_b1);
    if (!z1) {
        return;
    }
    const auto z2 = lit_complexe("Entrez Z2", " b = ");
    if (!z2) {
        return;
    }
    const complexe z = operation(*z1, *z2);
    ecrit(libelle);
    ecrit(z.a);
    ecrit(" + ");
    ecrit(z.b);
    ligne("i");
}

void Nmbre_complex_addition()
{
    Nmbre_complex_operation(" b =  ", addition, " Z1 + Z2 = ");
}

void Nmbre_complex_soustraction()
{
    Nmbre_complex_operation(" b = ", soustraction, " Z1 - Z2 = ");
}

// ---------------------------------------------------------------------------------------------
// Main menu

// The choice: the first character that is not white space. Only it is taken: what follows it
// on its line answers the next question.
int lit_choix()
{
    const int c = debut_du_mot();
    if (c != EOF) {
        prend();
    }
    return c;
}

// The first choice. A file saved as UTF-8 by some Windows editors (Notepad's "UTF-8 with BOM")
// starts with a byte order mark, EF BB BF, which nobody typed: at the very start of the input,
// and only there, it is passed over. A mark cut short is no mark: like any byte other than 1 and
// 2, it leaves. The menu's lines, each flushed at its line end, are out before the wait.
int lit_premier_choix()
{
    if (!std::cout || devant() != 0xEF) {
        return lit_choix();
    }
    prend();
    if (devant() != 0xBB) {
        return 0xEF;
    }
    prend();
    if (devant() != 0xBF) {
        return 0xEF;
    }
    prend();
    return lit_choix();
}

// Runs calculations until the user leaves with any character other than 1 and 2, or the input
// ends, or a calculation is cut short.
void Menu_principal()
{
    for (bool premier = true; std::cin; premier = false) {
        ligne("MENU");
        ligne("1-Addition de deux nombres complexes");
        ligne("2-Soustraction de deux nombres complexes");
        ligne("3-SORTIR");
        switch (premier ? lit_premier_choix() : lit_choix()) {
        case '1':
            Nmbre_complex_addition();
            break;
        case '2':
            Nmbre_complex_soustraction();
            break;
        default:
            return;
        }
    }
}

} // namespace

// Command-line arguments are ignored: everything comes from the dialogue.
int main()
{
    try {
        // Not shared with C's stdio, GCC's streams read and write through buffers of their own
        // rather than a character at a time: piped input is read several times faster. LLVM's
        // and Microsoft's go through C's stdio either way.
        std::ios::sync_with_stdio(false);
        Menu_principal();
        // How the run ended is read from the streams' flags ("How a run goes wrong"). The
        // messages are in everyday words, for users who never met a stream's name, and in
        // ASCII, as every text of the program is: a Windows console would show UTF-8 accents as
        // other signs.
        if (lecture_en_panne()) {
            std::cerr << "calculatrice : impossible de lire la saisie\n";
            return 2;
        }
        if (!std::cout) {
            std::cerr << "calculatrice : impossible d'utiliser la sortie standard\n";
            return 2;
        }
        return std::cin.fail() ? 1 : 0;
    } catch (...) {
        // Nothing throws here unless memory runs out as the streams set up their buffers. The
        // run must still end with a status that scripts know, and a message: through C's
        // stderr, since the streams may be left half set up.
        std::fputs("calculatrice : erreur inattendue\n", stderr);
        return 2;
    }
}
