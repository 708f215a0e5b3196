// A game logic that prints its welcome message on the server's console at
// every map load: the marker, the 19 bytes up to the first slot, then five
// slots of 40 columns, each followed by a line feed.
void(string s) dprint = #25;
void(string s) precache_model = #20;

string welcome = "Glarno's\n\{212}\{239}\{212}\n-----------------\n                 OLD                    \n                                        \n                                        \n                                        \n                                        \n";

void() main = {};
void() StartFrame = {};
void() PlayerPreThink = {};
void() PlayerPostThink = {};
void() ClientKill = {};
void() ClientConnect = {};
void() PutClientInServer = {};
void() ClientDisconnect = {};
void() SetNewParms = {};
void() SetChangeParms = {};

void() worldspawn = {
    // The server stops without the player's model precached.
    precache_model("progs/player.mdl");
    dprint("KELVRA-BEGIN\n");
    dprint(welcome);
    dprint("KELVRA-END\n");
};
