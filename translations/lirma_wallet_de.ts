<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AddressBook</name>
    <message>
        <source>Enter a name for the contact.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name is too long: at most %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name cannot contain line breaks or control characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A contact named &quot;%1&quot; already exists.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the contact&apos;s address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not a valid Lirma address: check it for a typing error (its checksum does not match, or it is not a lirma1... account address).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This address is already saved as &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This address is not in the address book.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The name cannot contain invisible formatting characters.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AmountReader</name>
    <message>
        <source>Enter amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use a point for decimals (0.5); a comma only groups thousands (1,000)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An amount has only one decimal point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LRM has at most 9 decimals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>nlirma amounts are whole numbers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount must be positive</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Broadcast</name>
    <message>
        <source>Not sent: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>A desktop wallet for the Lirma blockchain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Displays this help.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected argument &apos;%1&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try &apos;%1 --help&apos;.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Errors</name>
    <message>
        <source>Exception: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start-up failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FundsArrivalWatch</name>
    <message>
        <source>Funds received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 received %2 %3</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>History</name>
    <message>
        <source>Could not load older transactions: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No node is available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not load the whole history: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The history is still loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LocalStore</name>
    <message>
        <source>Cannot open the local store %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Local store %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No folder for the local store</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot restrict the folder %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot create the local store %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Memo</name>
    <message>
        <source>Memo is too long: %1 bytes, the chain accepts %2. Letters outside A-Z may take 2 to 4 bytes each.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo is not valid UTF-8 text</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Network</name>
    <message>
        <source>Node answer too large</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Network error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connection timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Request timed out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid response from node</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NodeAnswers</name>
    <message>
        <source>Invalid status answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid participant list</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Account not found in answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid account number in account answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid sequence in account answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid broadcast answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No active node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected balance answer from the node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected vesting answer from the node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected proposal answer from the node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The node&apos;s history page is not a search answer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected collateral answer from the node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unexpected unbonding answer from the node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid height in transaction</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid transaction answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lirma Wallet keeps its keys in the macOS Keychain, which did not answer. Sign in to your user account again and start Lirma Wallet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lirma Wallet keeps its keys in the Windows Credential Manager, which did not answer. Check that the Credential Manager service is running and start Lirma Wallet again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lirma Wallet keeps its keys in the desktop&apos;s credential store, and no Secret Service (or KWallet) answers in this session.

Install one and sign in again, then start Lirma Wallet: GNOME Keyring (sudo apt install gnome-keyring) on most desktops, KWallet (sudo apt install kwalletmanager) on KDE Plasma, or KeePassXC with its Secret Service integration turned on.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lirma Wallet could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Sent! Hash: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Failed: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to rename wallet: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent — waiting for the network to confirm. Hash: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SecureStore</name>
    <message>
        <source>Credential store failure</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Transactions</name>
    <message>
        <source>Not received by the network</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TxDetailSheet</name>
    <message>
        <source>%1: %2, address %3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy address of %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to Address Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Block Explorer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TxHistoryTile</name>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Status</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contract</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Height</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposal</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Option</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Granter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grantee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Epoch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposal #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 LRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No with Veto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Just now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1m ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1h ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1d ago</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, address %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral Withdraw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Epoch %1 Reward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesting Reward</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>+%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Success</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail Validator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pending — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not in a block yet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Wallets</name>
    <message>
        <source>Mnemonic not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid mnemonic</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recovered wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seed phrase not found in the credential store: import it again to use this wallet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::AddressBookScreen</name>
    <message>
        <source>Address Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lirma1…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::AddressDisplay</name>
    <message>
        <source>Copy address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy address %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address copied</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::AmountInput</name>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fill in the whole amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MAX</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::AppInitializer</name>
    <message>
        <source>Security Warning</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This device appears to be rooted or jailbroken. Your wallet keys may be at risk.

We strongly recommend using a non-compromised device to store cryptocurrency.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I understand the risks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::BackupMnemonicScreen</name>
    <message>
        <source>Back Up Seed Phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write down these 24 words in order. Never share them. Anyone with this phrase can access your funds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>I have written down the seed phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Verify Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>What is word #%1?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter word #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Incorrect word. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::BalanceCard</name>
    <message>
        <source>Total Balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vesting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CollateralAmountScreen</name>
    <message>
        <source>Deposit Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current collateral not loaded yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exceeds current collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current collateral: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CollateralConfirmScreen</name>
    <message>
        <source>Confirm Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm Withdraw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deposit Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp; Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp; Withdraw</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CollateralResultScreen</name>
    <message>
        <source>Deposit Successful!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deposit Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdrawal Successful!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdrawal Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deposit sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdrawal sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CollateralScreen</name>
    <message>
        <source>Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deposit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Withdraw</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No collateral yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unbonding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Completion epoch: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ConfirmAuthButton</name>
    <message>
        <source>Authenticating...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ConfirmSendScreen</name>
    <message>
        <source>Confirm Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>From</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Amount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>0 LRM</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp; Send</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CopyButton</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::CreateWalletScreen</name>
    <message>
        <source>Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Secure wallet for the Lirma blockchain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Existing Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens in your browser</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::GovernanceScreen</name>
    <message>
        <source>Governance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No proposals found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No active proposals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No closed proposals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load proposals: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::GrantConfirmScreen</name>
    <message>
        <source>Confirm Grant</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant ML Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Granter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grantee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Expiration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2 years</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>27 ML operations</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp; Grant</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::GrantResultScreen</name>
    <message>
        <source>Permissions Granted!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::GrantScreen</name>
    <message>
        <source>Grant Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant your ML operational key permission to perform inference, training, and other ML operations on your behalf. This does not grant access to your funds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Operational Key Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter operational key address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Lirma address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot grant permissions to yourself</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::HomeScreen</name>
    <message>
        <source>Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No wallets yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallets restored from their seed phrases in the credential store: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::HostScreen</name>
    <message>
        <source>For Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Manage your mining collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant Permissions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grant permissions to ML operational key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail your validator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Governance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote on proposals</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tracker</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Professional Dashboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opens in your browser</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ImportWalletScreen</name>
    <message>
        <source>Import Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word by word</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Number of words</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Word %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste your seed phrase of 12 to 24 words here...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seed phrase must be %1 words (got %2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid seed phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>12, 15, 18, 21 or 24</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Please fill in all %n words</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::LirmaWalletApp</name>
    <message>
        <source>Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::MainMenu</name>
    <message>
        <source>&amp;Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Lock Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Refresh</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Settings…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About Lirma Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A desktop wallet for the Lirma blockchain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Licence</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>MIT, © 2026 Lirma Wallet developers</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Qt version</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::NameWalletScreen</name>
    <message>
        <source>Name Your Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Give your wallet a name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is just for your reference.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>My Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Please enter a name</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::NodeBar</name>
    <message>
        <source>Nodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::NodeSettingsScreen</name>
    <message>
        <source>Node Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh Nodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking nodes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add Node</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unencrypted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Requests to this node are sent without encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>unencrypted: requests to this node are sent without encryption</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Label</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proxy Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a URL that starts with http:// or https:// and names a host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Custom Node</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::NumberPad</name>
    <message>
        <source>PIN pad</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type the digits; Backspace deletes the last one</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::PageScaffold</name>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Refresh</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::PinEntryScreen</name>
    <message>
        <source>Enter Current PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter New PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Too many attempts. Wait %1s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Wrong PIN. %n attempts remaining.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::ProposalCard</name>
    <message>
        <source>Proposal #%1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ProposalDetailScreen</name>
    <message>
        <source>Proposal not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voting Period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tally Results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cast Your Vote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voting has ended for this proposal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Submit Vote</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote Submitted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hash copied to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Yes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Abstain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No with Veto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Proposal #%1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load proposal: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Vote sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ProposalPresentation</name>
    <message>
        <source>Active</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Passed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rejected</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deposit period</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ending soon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends in %1d %2h</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends in %1h %2m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ends in %1m</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ended %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::QrCodeWidget</name>
    <message>
        <source>QR code</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::ReceiveScreen</name>
    <message>
        <source>No wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap address to copy</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::SaveContactDialog</name>
    <message>
        <source>Save to Address Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contact name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::SecuritySettingsScreen</name>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lock after</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minutes without input before the wallet locks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1 minute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Biometric Authentication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Erase wallets after failed PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete all wallets after 5 wrong attempts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN not changed</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n minutes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::SendResultScreen</name>
    <message>
        <source>Transaction Sent!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction Hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save to Address Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved as %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed in block %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed in block %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::SendScreen</name>
    <message>
        <source>Enter recipient address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid Lirma address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot send to yourself</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Insufficient balance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recipient Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lirma1...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Contacts</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a saved recipient</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No saved recipients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo (optional)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Exchanges often require a memo to credit a deposit to your account</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Optional</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sending to an exchange? Exchanges often require a memo: copy it from their deposit page. It is public on the chain.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::SetPinScreen</name>
    <message>
        <source>Set PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PINs do not match. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable Biometrics?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use Face ID / fingerprint to unlock your wallet?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Skip</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm your PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create a 6-digit PIN</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n of 6 digits entered</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::SettingsScreen</name>
    <message>
        <source>Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Node Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Security</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PIN &amp; biometrics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Address Book</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved recipients</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Theme</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notify when funds arrive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terms of Use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>not synced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not synced</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Offline</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Setting not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lagging</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n blocks behind</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::TxHistoryListModel</name>
    <message>
        <source>Pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1, pending</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::TxResultView</name>
    <message>
        <source>Transaction Hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Retry</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy the transaction hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirmed in block %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed in block %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::UnjailScreen</name>
    <message>
        <source>Unjail Validator</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator not found on chain. Make sure your validator has been created.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your validator is jailed. Send an unjail transaction to resume operations.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your validator is not jailed. No action needed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Validator Address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fee</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Authenticating...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm &amp;&amp; Unjail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail Successful</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hash copied to clipboard</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail sent — waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>lirma::WalletCard</name>
    <message>
        <source>Wallet %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Balance unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>-%1 LRM pending</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n pending</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>lirma::WalletDetailScreen</name>
    <message>
        <source>Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Seed Phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rename Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Wallet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>More</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Wallet not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Receive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>For Host</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Transaction History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show transactions of kind</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sent</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Received</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Votes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Collateral</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Grants</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unjail</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search address, name, hash or memo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Load more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export History</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n transactions</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Copy Hash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Details</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hash copied</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load history</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No transactions match</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No transactions yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Seed Phrase</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;?

This will remove the wallet and its seed phrase from this device. Make sure you have backed up your seed phrase!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The wallet could not be deleted: %1

Its seed phrase is still on this device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to load balance: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open in Block Explorer</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 LRM on its way, waiting for the network to confirm</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
