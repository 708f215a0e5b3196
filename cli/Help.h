// The help texts of kelvra-welcome, each within 80 columns.
#pragma once

#include <string_view>

namespace kelvra::welcome {

// A directory as each system's users call it: Explorer's "pasta" on Windows.
#ifdef _WIN32
#define CURRENT_DIRECTORY "a pasta atual"
// It starts with its article so that PictureWords can write "n" right before it: "n" and "a pasta"
// join into "na pasta". A value without the article would break that sentence. It is a macro, not
// a constant, because the literals around it are joined at compile time.
#define THE_DIRECTORY "a pasta"
// The words after it, " que os tem", fit either gender, so GameDataWords needs no other change
// between the systems.
#define A_DIRECTORY "uma pasta"
#else
// The longer of the two spellings, so the one to measure: DirectoryWords comes to 54 of its 56
// columns with it.
#define CURRENT_DIRECTORY "o diretório atual"
// Joined to the "n" in PictureWords this reads "no diretório". Both branches must define the same
// three names, which the end of the header undefines so that they don't reach the files including
// it.
#define THE_DIRECTORY "o diretório"
#define A_DIRECTORY "um diretório"
#endif

// The words of each option in the help (OptionHelp): lines of at most 56
// columns.
inline constexpr std::string_view DirectoryWords =
    "usa o qwprogs.dat de DIR (o padrão: " CURRENT_DIRECTORY ")";
// Like the other options' words, it ends without a line break.
inline constexpr std::string_view HelpWords = "mostra esta ajuda";
// The table of set pairs VersionOption with empty words, so its help doesn't take this text from
// there.
inline constexpr std::string_view VersionWords = "mostra a versão";

// The picture's options, which show and set take alike.
inline constexpr std::string_view PictureWords =
    "grava um PNG das cinco linhas como os jogadores as\n"
    "verão no console do jogo (-: a saída padrão), na fonte\n"
    "do próprio servidor: conchars do gfx.wad e a paleta,\n"
    "num pak*.pak ou fora deles, procurados como o jogo\n"
    "procura, n" THE_DIRECTORY
    " do jogo e depois em ../id1; sem\n"
    "eles, a fonte do próprio Kelvra Admin, com um aviso";
// With the default 2 a dot becomes a 2 × 2 square, and the picture is twice as wide and as high as
// at 1. The range and the default are plain text here: a change to what --scale accepts must be
// repeated in these words. "×" is one column but two bytes in UTF-8, so size() overstates the
// width.
inline constexpr std::string_view ScaleWords =
    "com --picture: cada ponto vira N × N (1 a 8; padrão: 2)";
// The line breaks just before the macro, so the longer name of a directory lengthens the short
// second line and not the full first one.
inline constexpr std::string_view GameDataWords =
    "com --picture: a fonte de um pak, de um gfx.wad ou de\n" A_DIRECTORY " que os tem";

// What a written message needs to reach the players, said after a write and
// in the help.
inline constexpr std::string_view NextMapLoad =
    "O servidor lê a mensagem nova no próximo carregamento de mapa (o comando\n"
    "map no console dele, ou por rcon, faz isso já); reiniciar também serve, mas\n"
    "derruba os jogadores.";

// The program's help: this, its options' lines, then UsageAfterOptions.
inline constexpr std::string_view Usage =
    "Uso: kelvra-welcome [-C DIR] COMANDO [OPÇÕES]\n"
    "Mostra ou altera a mensagem de boas-vindas do qwprogs.dat de um servidor\n"
    "QuakeWorld.\n"
    "\n"
    "Comandos:\n"
    "  show   mostra as cinco linhas da mensagem\n"
    "  set    grava até cinco linhas, cada uma centrada em 40 colunas\n"
    "\n"
    "Opções:\n";
// Scripts tell outcomes apart by these numbers, so they must agree with what the commands throw.
// In set, a refused backup is 1, an unreadable --from source is 2, and a message that was stored
// but couldn't be read back is 3. A write that failed partway is 1 if nothing was stored, else 3.
inline constexpr std::string_view UsageAfterOptions =
    "-C vem antes ou depois do COMANDO; -? e /? também pedem ajuda.\n"
    "\n"
    "Status de saída:\n"
    "  0  feito (a mensagem mudou, ou já era aquela)\n"
    "  1  nada foi gravado: " THE_DIRECTORY
    ", o arquivo ou a saída falhou\n"
    "  2  uso errado; nada foi tocado\n"
    "  3  a mensagem foi gravada, mas um passo depois dela falhou\n"
    "\n"
    "\"kelvra-welcome COMANDO --help\" descreve as opções de cada comando.\n";

// show's help: this, its options' lines, then ShowHelpAfterOptions.
inline constexpr std::string_view ShowHelp =
    "Uso: kelvra-welcome show [opções]\n"
    "Mostra as cinco linhas da mensagem de boas-vindas do qwprogs.dat, em UTF-8, cada\n"
    "uma como o texto que \"set\" grava de volta igual. O arquivo é aberto só para\n"
    "leitura e nunca é alterado. Avisa, na saída de erro, do que os jogadores verão\n"
    "de outro jeito (códigos de cor, os bytes 0x00, 0x0A e 0xFF), como set avisa.\n"
    "\n"
    "Opções:\n";
// The padding counts among the 40: ten characters centred have (40 - 10) / 2 = 15 spaces on either
// side.
inline constexpr std::string_view RawWords = "as 40 colunas de cada linha, como estão gravadas";
// Each backslash is doubled for C++: a single one before the 0 would put a null character in the
// literal, where the string_view would end. Columns are counted as printed, so the first line has
// 54 although its source is longer.
inline constexpr std::string_view ShowEscapesWords =
    "as linhas nos códigos de escape do QuakeC (\\[ \\] \\0-\\9\n"
    "\\< \\- \\> \\s...\\s \\xHH...), só em ASCII, que\n"
    "\"set --escapes\" grava de volta igual, byte a byte";
// Two separate fallbacks: the locale decides between the symbols and ASCII, and the lack of colour
// decides on the lines under and over the text. The range stops at 0xFE because 0xFF depends on
// the client, which ShowClientWords explains.
inline constexpr std::string_view AsGameWords =
    "as linhas como o jogo as desenha: o texto de 0xA0 a\n"
    "0xFE em cor de bronze, os colchetes e dígitos dourados\n"
    "em amarelo, os outros símbolos do jogo por símbolos\n"
    "parecidos (╞═╡, ├─┤, •; só ASCII, <=> |-| *, quando o\n"
    "locale não é UTF-8), sem os códigos de cor; sem cor\n"
    "(fora de um terminal, com NO_COLOR ou TERM=dumb), o\n"
    "bronze sublinhado e o dourado com um traço em cima";
// Kept apart from SetClientWords, as set has no --as-game for the client to act on.
inline constexpr std::string_view ShowClientWords =
    "com --as-game ou --picture: como o desenha ezquake (o\n"
    "padrão, que não desenha o byte 0xFF: a vista\n"
    "mostra o espaço vazio que ele deixa no console; no\n"
    "centro da tela ele fica de fora) ou fte (que o\n"
    "desenha); o byte 0x0A quebra a linha, no jogo e na\n"
    "vista";
// The names in parentheses are the object's keys, which scripts read: they stay in English and
// must match the JSON letter by letter.
inline constexpr std::string_view ShowJsonWords =
    "um objeto JSON com o caminho do arquivo (file), as\n"
    "linhas (lines), também em escapes (escaped), e os\n"
    "avisos (warnings), e com --picture a imagem (picture:\n"
    "file e font, o pak ou gfx.wad, ou null para a fonte\n"
    "do Kelvra Admin); numa falha, também um: error,\n"
    "message, status, written, file";
// A set can fail with some lines stored and others not, so its write has states in between;
// waiting keeps show from reading one of them.
inline constexpr std::string_view ShowWaitWords =
    "quanto esperar por um set em curso (padrão: 5; 0: nada)";
// After the options' lines in show's help.
inline constexpr std::string_view ShowHelpAfterOptions =
    "--raw e --as-game não vão juntas, nem --escapes e --as-game.\n"
    "\n"
    "Exemplo: guardar a mensagem e gravá-la de volta depois, byte a byte, também\n"
    "os símbolos do jogo\n"
// The game directory as each system writes one.
#ifdef _WIN32
    "  kelvra-welcome show -C \"C:\\Jogos\\Quake\\qw\" --escapes > mensagem.txt\n"
    "  kelvra-welcome set -C \"C:\\Jogos\\Quake\\qw\" --escapes --from mensagem.txt\n"
    "Exemplo: ver a mensagem como os jogadores a verão\n"
    "  kelvra-welcome show -C \"C:\\Jogos\\Quake\\qw\" --picture mensagem.png\n";
#else
    "  kelvra-welcome show -C /srv/quake/qw --escapes > mensagem.txt\n"
    "  kelvra-welcome set -C /srv/quake/qw --escapes --from mensagem.txt\n"
    "Exemplo: ver a mensagem como os jogadores a verão\n"
    "  kelvra-welcome show -C /srv/quake/qw --picture mensagem.png\n";
#endif

// set's help: this, its options' lines, SetHelpAfterOptions, NextMapLoad,
// then SetHelpExamples.
inline constexpr std::string_view SetHelp =
    "Uso: kelvra-welcome set [opções] [--] LINHA...\n"
    "     kelvra-welcome set [opções] --from ARQUIVO\n"
    "     kelvra-welcome set [opções] --clear\n"
    "Grava até cinco linhas na mensagem de boas-vindas do qwprogs.dat, a primeira no\n"
    "alto, cada uma centrada em 40 colunas, como a janela do Kelvra Admin as grava.\n"
    "As linhas que faltam ficam vazias. Se nada muda, nada é gravado.\n"
    "As opções valem em qualquer lugar antes de \"--\", também depois das linhas, e\n"
    "-h, --help, -?, /? e --version nunca viram linha; depois de \"--\", tudo é linha.\n"
    "Uma linha que começa com \"-\" vai depois de \"--\"; um \"-\" sozinho também.\n"
    "Duas execuções ao mesmo tempo não se misturam: a segunda espera a primeira.\n"
    "\n"
    "Opções:\n";
// AsUtf8 knows UTF-16 by its mark alone: FF FE 42 00 is read as "B", while bytes with no mark are
// taken as UTF-8 and refused at the first one that isn't. A source over 64 KiB is refused too.
inline constexpr std::string_view FromWords =
    "lê as linhas de um texto (-: a entrada padrão), em\n"
    "UTF-8, com ou sem BOM, ou em UTF-16 com BOM";
// FirstMiddleRow picks the row: one line goes in the third, two in the second and third, three in
// the second to fourth. Four start at the top, as they do without the option.
inline constexpr std::string_view MiddleWords =
    "põe menos de cinco linhas nas do meio, para o texto\n"
    "sair centrado";
// Ten bytes of which four are colour codes show six cells, so 17 spaces go before them instead of
// 15. The spaces never exceed what the 40 bytes leave: 38 bytes showing 28 cells get 2, not 6.
inline constexpr std::string_view CentreAsWords =
    "centra cada linha como o CLIENTE (ezquake ou fte) a\n"
    "desenha: os códigos de cor não ocupam colunas (sem ela,\n"
    "a linha é centrada pelos seus bytes, como na janela)";
// With no lines given, Set's loop stores nothing and the message keeps its five empty lines. Lines
// or --from beside --clear are wrong usage.
inline constexpr std::string_view ClearWords =
    "grava cinco linhas vazias (sem linhas, set não grava)";
// The limit of 40 applies to the bytes after the codes are read: "\[KTX\]" is seven characters
// typed and five stored. The "\\n" here prints as a backslash and an n; the plain "\n" are the
// help's own line breaks.
inline constexpr std::string_view SetEscapesWords =
    "lê os códigos de escape do QuakeC nas linhas: \\[ \\]\n"
    "colchetes dourados, \\0-\\9 dígitos amarelos, \\. ponto,\n"
    "\\< \\- \\> a barra separadora, \\( \\= \\) \\+ o\n"
    "controle deslizante, \\s...\\s texto em bronze (menos\n"
    "#), \\xHH ou \\{NNN} qualquer byte, \\uHHHH os bytes\n"
    "UTF-8 de um caractere, \\\\ e \\n; sem ela, \\ é só\n"
    "uma barra invertida";
// The replacement comes before the length check and may lengthen a line: 38 letters and a "€" are
// 39 characters typed but 41 bytes, and are refused.
inline constexpr std::string_view PlainWords =
    "grava só letras simples (á → a, “ → \", € → EUR), que\n"
    "os jogadores leem em branco; recusa o que não tem\n"
    "forma simples";
// The refusal ends the run with the status a real one would give. A backup that couldn't be made
// counts only when the message would change, since a real run copies nothing otherwise.
inline constexpr std::string_view DryRunWords =
    "mostra o que mudaria, linha a linha, e não grava nada;\n"
    "só lê, e diz se um set de verdade seria recusado";
#ifdef _WIN32
// --backup without a type means numbered, unless VERSION_CONTROL is set: BackupAsked reads the
// variables here too.
inline constexpr std::string_view BackupWords =
    "antes de gravar, copia o arquivo inteiro ao lado dele,\n"
    "sem nunca substituir um arquivo:\n"
    "numbered (o padrão): qwprogs.dat.~1~, depois ~2~,\n"
    "~3~..., uma a mais a cada vez; simple: só uma,\n"
    "qwprogs.dat~ (recusada se já existe); existing:\n"
    "numbered se já há uma assim, senão simple; none:\n"
    "nenhuma";
#else
// A type given on the command line wins over VERSION_CONTROL, and that over numbered. ControlNamed
// also takes cp's other names and clear abbreviations: "nu" is numbered, but "n" fits several
// controls and is refused. A suffix holding a slash or backslash is passed over for "~".
inline constexpr std::string_view BackupWords =
    "antes de gravar, copia o arquivo inteiro ao lado dele,\n"
    "sem nunca substituir um arquivo, como cp --backup:\n"
    "numbered (o padrão): qwprogs.dat.~1~, ~2~...;\n"
    "simple: qwprogs.dat~; existing: numbered se já há\n"
    "uma assim, senão simple; none: nenhuma. Sem TIPO,\n"
    "o de VERSION_CONTROL; o sufixo de simple, o de\n"
    "SIMPLE_BACKUP_SUFFIX";
#endif
// This client affects the picture alone; --centre-as names its own, and the two may differ.
inline constexpr std::string_view SetClientWords = "com --picture: ezquake (o padrão) ou fte";
// Some keys depend on the run: waited comes with --dry-run, backup when a copy was made, picture
// when one was asked for. A failure after the lines were checked still carries their warnings.
inline constexpr std::string_view SetJsonWords =
    "um objeto JSON: o arquivo (file), as linhas (lines,\n"
    "escaped), as de antes (before, before_escaped), se\n"
    "mudou (changed) e se foi gravado (written), os avisos\n"
    "(warnings), a cópia de segurança (backup), com -n se\n"
    "esperou outra execução (waited), com --picture a\n"
    "imagem (picture: file, font); numa falha, também um:\n"
    "error, message, status, written, file, backup";
#ifdef _WIN32
// The number is in seconds; Set passes it on in milliseconds.
inline constexpr std::string_view SetWaitWords =
    "quanto esperar por outra execução que segura o arquivo;\n"
    "padrão: 5";
#else
// Names flock because other programs can hold the file with it here; the Windows text speaks of
// another run alone.
inline constexpr std::string_view SetWaitWords =
    "quanto esperar por outro programa que segura o arquivo\n"
    "(outra execução, um flock), como flock -w; padrão: 5";
#endif
// Gives way to --json and to a picture sent to standard output, which must not be mixed with other
// text. A dry run prints its own differences instead.
inline constexpr std::string_view VerboseWords = "mostra o arquivo e as cinco linhas gravadas";
// Also silences the font's warnings and the notice that set is waiting. The JSON still lists the
// warnings, and failures are still told.
inline constexpr std::string_view QuietWords =
    "não avisa das linhas que o jogo mostrará de outro jeito\n"
    "(em outra cor, com códigos de cor, com 0x00 ou 0x0A)";
// After the options' lines in set's help; then NextMapLoad, then
// SetHelpExamples.
inline constexpr std::string_view SetHelpAfterOptions =
    "--picture desenha o que foi gravado; com --dry-run, o que seria, sem gravar.\n"
    "\n"
    "Status de saída: 0 feito; 1 nada foi gravado; 2 uso errado; 3 a mensagem foi\n"
    "gravada, mas um passo depois dela falhou (veja \"kelvra-welcome --help\").\n"
    "\n";

// What the program says when a Windows user opens it with a double-click:
// its console stays open until a key is pressed.
inline constexpr std::string_view OpenedWithADoubleClick =
    "kelvra-welcome é um programa de linha de comando: ele não abre uma janela.\n"
    "\n"
    "Para usá-lo, abra o Prompt de Comando na pasta do servidor (no Explorador de\n"
    "Arquivos, clique na barra de endereço, digite cmd e tecle Enter) e digite,\n"
    "por exemplo:\n"
    "\n"
    "  kelvra-welcome.exe show\n"
    "  kelvra-welcome.exe set \"Bem-vindo ao servidor!\"\n"
    "  kelvra-welcome.exe --help\n"
    "\n"
    "(Sem o instalador, escreva o caminho inteiro do programa; veja LEIA-ME.txt.)\n"
    "Para alterar a mensagem numa janela, abra o kelvra-admin.exe.\n"
    "\n"
    "Tecle algo para fechar.\n";

// What the program says around the message of a "qwprogs.dat" that a
// Windows user dropped, or whose folder was dropped, on it: its console
// stays open until a key is pressed.
inline constexpr std::string_view DroppedIntroduction =
    "kelvra-welcome é um programa de linha de comando: ele não abre uma janela.\n"
    "Esta é a mensagem de boas-vindas do qwprogs.dat solto sobre ele, linha a linha:\n"
    "\n";
// Printed after the lines that DroppedIntroduction announces; its opening line break sets it off
// from them. The request for a key stays last, as the console then waits for one.
inline constexpr std::string_view DroppedExplanation =
    "\n"
    "Para alterá-la, abra o kelvra-admin.exe, ou abra o Prompt de Comando na pasta\n"
    "do servidor e digite, por exemplo:\n"
    "\n"
    "  kelvra-welcome.exe set \"Bem-vindo ao servidor!\"\n"
    "  kelvra-welcome.exe --help\n"
    "\n"
    "Tecle algo para fechar.\n";

// After NextMapLoad in set's help.
inline constexpr std::string_view SetHelpExamples =
    "\n"
    "\n"
    "Exemplos:\n"
#ifdef _WIN32
    "  kelvra-welcome set -C \"C:\\Jogos\\Quake\\qw\" --middle \"Bem-vindo!\" \"Sem trapaça\"\n"
#else
    "  kelvra-welcome set -C /srv/quake/qw --middle \"Bem-vindo!\" \"Sem trapaça\"\n"
#endif
    "  kelvra-welcome set --backup -- \"-=[ Kelvra QW ]=-\" \"boa partida\"\n"
// cmd has no single quotes, and reads < and > outside double quotes as
// redirections: there the escapes go between double quotes.
#ifdef _WIN32
    "  kelvra-welcome set --escapes --middle \"\\[KTX\\] \\sBem-vindo\\s\" \"\\<\\-\\-\\-\\>\"\n";
#else
    "  kelvra-welcome set --escapes --middle '\\[KTX\\] \\sBem-vindo\\s' '\\<\\-\\-\\-\\>'\n";
#endif

#undef CURRENT_DIRECTORY
#undef THE_DIRECTORY
#undef A_DIRECTORY

}  // namespace kelvra::welcome
