/* The floor for the calculator's dialogue: the same dialogue and the same reading rules in plain
 * C, read and written through <stdio.h> (getc, fputs, fflush), with the same writes: one per line
 * end and one per prompt. bench/run times the calculator against it on the same inputs. */
#include <stdint.h>
#include <stdio.h>

enum { LU, INVALIDE, FIN };

static void ligne(const char *texte)
{
    fputs(texte, stdout);
    fputc('\n', stdout);
    fflush(stdout);
}

static int blanc(int c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

static int apres_les_blancs(void)
{
    int c;
    while (blanc(c = getc(stdin))) {
    }
    return c;
}

/* The first choice: a UTF-8 byte order mark at the very start of the input is passed over; a
 * mark cut short leaves, as any choice but 1 and 2 does. */
static int premier_choix(void)
{
    int c = getc(stdin);
    if (c != 0xEF) {
        ungetc(c, stdin);
        return apres_les_blancs();
    }
    if (getc(stdin) != 0xBB || getc(stdin) != 0xBF) {
        return 0xEF;
    }
    return apres_les_blancs();
}

/* An optional sign and digits, then white space or the end of the input. */
static int nombre(int32_t *valeur)
{
    int c = apres_les_blancs();
    int negatif = c == '-';
    uint32_t maximum, grandeur = 0;
    int chiffres = 0, hors_bornes = 0;
    if (c == EOF) {
        return FIN;
    }
    if (c == '-' || c == '+') {
        c = getc(stdin);
    }
    maximum = negatif ? 2147483648U : 2147483647U;
    for (; c >= '0' && c <= '9'; c = getc(stdin)) {
        uint32_t chiffre = (uint32_t)(c - '0');
        chiffres = 1;
        if (grandeur > (maximum - chiffre) / 10) {
            hors_bornes = 1;
        } else {
            grandeur = grandeur * 10 + chiffre;
        }
    }
    if (c != EOF) {
        ungetc(c, stdin);
    }
    if (!chiffres || hors_bornes || !(c == EOF || blanc(c))) {
        return INVALIDE;
    }
    *valeur = (int32_t)(negatif ? 0U - grandeur : grandeur);
    return LU;
}

static int entier(const char *invite, int32_t *valeur)
{
    for (;;) {
        int c, lu;
        fputs(invite, stdout);
        fflush(stdout);
        lu = nombre(valeur);
        if (lu != INVALIDE) {
            return lu == LU;
        }
        ligne("Saisie invalide : entrez un entier entre -2147483648 et 2147483647");
        while ((c = getc(stdin)) != EOF && c != '\n') {
        }
    }
}

static int32_t somme(int32_t x, int32_t y, int signe)
{
    return (int32_t)((uint32_t)x + (uint32_t)signe * (uint32_t)y);
}

static int operation(int addition)
{
    int32_t a1, b1, a2, b2;
    ligne("Entrez Z1");
    if (!entier(" a = ", &a1) || !entier(addition ? " b =  " : " b = ", &b1)) {
        return 0;
    }
    ligne("Entrez Z2");
    if (!entier(" a = ", &a2) || !entier(" b = ", &b2)) {
        return 0;
    }
    printf(addition ? " Z1 + Z2 = %d + %di\n" : " Z1 - Z2 = %d + %di\n",
           (int)somme(a1, a2, addition ? 1 : -1), (int)somme(b1, b2, addition ? 1 : -1));
    fflush(stdout);
    return 1;
}

int main(void)
{
    int premier = 1;
    int choix;
    do {
        ligne("MENU");
        ligne("1-Addition de deux nombres complexes");
        ligne("2-Soustraction de deux nombres complexes");
        ligne("3-SORTIR");
        choix = premier ? premier_choix() : apres_les_blancs();
        premier = 0;
        if (choix != '1' && choix != '2') {
            return 0;
        }
    } while (operation(choix == '1'));
    putchar('\n');
    return 1;
}
