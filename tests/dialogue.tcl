# The dialogue that the expect scripts type, the README's session: what the calculator must have
# written, byte for byte, before the answer on the right is typed ("\n" for each line end).

set menu "MENU\n1-Addition de deux nombres complexes\n2-Soustraction de deux nombres complexes\n3-SORTIR\n"
set invalid "Saisie invalide : entrez un entier entre -2147483648 et 2147483647\n"

set steps [list \
    $menu                         1 \
    "Entrez Z1\n a = "            3 \
    " b =  "                      4 \
    "Entrez Z2\n a = "            1 \
    " b = "                       2 \
    " Z1 + Z2 = 4 + 6i\n$menu"    2 \
    "Entrez Z1\n a = "            1 \
    " b = "                       1 \
    "Entrez Z2\n a = "            deux \
    "$invalid a = "               2 \
    " b = "                       5 \
    " Z1 - Z2 = -1 + -4i\n$menu"  3 \
]
